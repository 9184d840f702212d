#include "VornAppFramework/resources/XMLElement.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"

#include <cstdlib>

namespace Vorn {

namespace {

[[noreturn]] void ThrowExpected(const char* what, const char* name)
{
    if (name != nullptr)
        throw KelException(FormatString("%s expected (%s)", what, name));
    throw KelException(FormatString("%s expected", what));
}

[[noreturn]] void ThrowRequired(const std::string& name)
{
    throw KelException(FormatString("%s parameter required", name.c_str()));
}

bool EqualsNoCase(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size() || LowerAscii(ByteAt(text.c_str(), i)) != word[i])
            return false;
    }
    return i == text.size();
}

}  // namespace

namespace {

// Enough for the widest elements of the data files; the rest are freed.
constexpr size_t MaxSpareNodes = 32;

}  // namespace

void XMLElement::Clear()
{
    type = TypeNone;
    value.Clear();
    while (!attributes.empty() && spare.nodes.size() < MaxSpareNodes)
        spare.nodes.push_back(attributes.extract(attributes.begin()));
    attributes.clear();
}

void XMLElement::AddAttribute(const DualString& name, const DualString& attributeValue)
{
    StoreAttribute(name.ToNarrowString(), attributeValue.ToNarrowString());
}

void XMLElement::StoreAttribute(const std::string& name, const std::string& attributeValue)
{
    FillAttribute([&](std::string& nameOut, std::string& valueOut) {
        nameOut.assign(name);
        valueOut.assign(attributeValue);
    });
}

XMLElement::AttributeNode XMLElement::TakeSpareNode()
{
    if (spare.nodes.empty()) {
        std::map<std::string, std::string> maker;
        maker.emplace();
        return maker.extract(maker.begin());
    }
    AttributeNode node = std::move(spare.nodes.back());
    spare.nodes.pop_back();
    return node;
}

void XMLElement::InsertNode(AttributeNode&& node)
{
    // Readers that store names in order (the binary cache does) insert at the end in one step.
    auto at = attributes.insert(attributes.end(), std::move(node));
    if (!node.empty()) {
        // The name was present, so the node was not taken: its value replaces the old one.
        at->second.swap(node.mapped());
        if (spare.nodes.size() < MaxSpareNodes)
            spare.nodes.push_back(std::move(node));
    }
}

bool XMLElement::HasNonBlankText() const
{
    const int length = value.Length();
    for (int i = 0; i < length; ++i) {
        const int ch = value.CharAt(i);
        if (ch != '\t' && ch != '\n' && ch != '\r' && ch != ' ')
            return true;
    }
    return false;
}

const std::string* XMLElement::FindAttribute(const std::string& name) const
{
    if (!attrSuffix.empty()) {
        auto suffixed = attributes.find(name + attrSuffix);
        if (suffixed != attributes.end())
            return &suffixed->second;
    }
    auto plain = attributes.find(name);
    return plain == attributes.end() ? nullptr : &plain->second;
}

bool XMLElement::HasAttribute(const std::string& name) const
{
    return attributes.count(name) != 0;
}

std::string XMLElement::GetString(const std::string& name) const
{
    const std::string* found = FindAttribute(name);
    return found == nullptr ? std::string() : *found;
}

std::string XMLElement::GetString(const std::string& name, const std::string& defaultValue) const
{
    const std::string* found = FindAttribute(name);
    return found == nullptr ? defaultValue : *found;
}

std::string XMLElement::GetStringRequired(const std::string& name) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        ThrowRequired(name);
    return *found;
}

bool XMLElement::TryGetString(const std::string& name, std::string& out) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        return false;
    out = *found;
    return true;
}

int XMLElement::GetInt(const std::string& name, int defaultValue) const
{
    const std::string* found = FindAttribute(name);
    return found == nullptr ? defaultValue : ParseIntValue(*found, nullptr, strict, defaultValue);
}

int XMLElement::GetIntRequired(const std::string& name) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        ThrowRequired(name);
    return ParseIntValue(*found, nullptr, true, 0);
}

bool XMLElement::TryGetInt(const std::string& name, int& out) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        return false;
    out = ParseIntValue(*found, name.c_str(), strict, 0);
    return true;
}

float XMLElement::GetFloat(const std::string& name, float defaultValue) const
{
    const std::string* found = FindAttribute(name);
    return found == nullptr ? defaultValue : ParseFloatValue(*found, name.c_str(), strict, defaultValue);
}

bool XMLElement::TryGetFloat(const std::string& name, float& out) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        return false;
    out = ParseFloatValue(*found, name.c_str(), strict, 0.0f);
    return true;
}

bool XMLElement::GetBool(const std::string& name, bool defaultValue) const
{
    const std::string* found = FindAttribute(name);
    return found == nullptr ? defaultValue : ParseBoolValue(*found, name.c_str(), strict, defaultValue);
}

bool XMLElement::GetBoolRequired(const std::string& name) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        ThrowRequired(name);
    return ParseBoolValue(*found, name.c_str(), true, false);
}

bool XMLElement::TryGetBool(const std::string& name, bool& out) const
{
    const std::string* found = FindAttribute(name);
    if (found == nullptr)
        return false;
    out = ParseBoolValue(*found, name.c_str(), strict, false);
    return true;
}

int ParseIntValue(const std::string& text, const char* name, bool strict, int defaultValue)
{
    // The scans of formatted input are defined through strtol and strtoul; those saturate where
    // the scans' overflow is undefined. The low 32 bits are kept, so hexadecimal colours with a
    // top bit come out as the same bits in a negative int.
    const char* begin = text.c_str();
    char* end = nullptr;
    uint32_t bits = 0;
    if (text.compare(0, 2, "0x") == 0)
        bits = static_cast<uint32_t>(std::strtoul(begin, &end, 16));
    else
        bits = static_cast<uint32_t>(std::strtol(begin, &end, 10));
    if (end == begin) {
        if (strict)
            ThrowExpected("Integer", name);
        return defaultValue;
    }
    return static_cast<int>(bits);
}

float ParseFloatValue(const std::string& text, const char* name, bool strict, float defaultValue)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float result = std::strtof(begin, &end);
    if (end == begin) {
        if (strict)
            ThrowExpected("Float", name);
        return defaultValue;
    }
    return result;
}

bool ParseBoolValue(const std::string& text, const char* name, bool strict, bool defaultValue)
{
    if (EqualsNoCase(text, "true") || EqualsNoCase(text, "on") || EqualsNoCase(text, "yes") || text == "1")
        return true;
    if (EqualsNoCase(text, "false") || EqualsNoCase(text, "off") || EqualsNoCase(text, "no") || text == "0")
        return false;
    if (strict)
        ThrowExpected("Boolean", name);
    return defaultValue;
}

}  // namespace Vorn
