#pragma once

#include "VornAppFramework/base/DualString.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn {

// One parsed XML item, filled by XMLParser and owned by the caller. Attribute names and values
// are narrow text; the element's name or text keeps 16-bit characters.
//
// The typed getters look a name up through FindAttribute (the name with attrSuffix first, when
// a suffix is set). Malformed values give the default on a lenient element and throw KelException
// on a strict one; the Required forms throw "<name> parameter required" when the attribute is
// missing.
class XMLElement {
public:
    static constexpr int TypeNone = 0;
    static constexpr int TypeStart = 1;
    static constexpr int TypeEnd = 2;
    static constexpr int TypeText = 3;
    static constexpr int TypeInstruction = 4;
    static constexpr int TypeComment = 5;

    XMLElement() = default;
    explicit XMLElement(bool isStrict) : strict(isStrict) {}

    // Type none, value and attributes empty; strict and attrSuffix stay.
    void Clear();
    // Narrows both (characters of 256 and above become '?') and inserts the pair, or replaces the
    // value of a name already present.
    void AddAttribute(const DualString& name, const DualString& attributeValue);
    // The same for narrow text, reusing the storage of attributes cleared before.
    void StoreAttribute(const std::string& name, const std::string& attributeValue);
    // For readers that build a pair in place: fill(name, value) gets two empty strings (with the
    // storage of a cleared attribute when there is one); the pair is then inserted, or replaces
    // the value of a name already present. Nothing is stored when fill throws.
    template <typename FillFn>
    void FillAttribute(FillFn fill)
    {
        AttributeNode node = TakeSpareNode();
        node.key().clear();
        node.mapped().clear();
        fill(node.key(), node.mapped());
        InsertNode(std::move(node));
    }
    // True when the value holds a character other than tab, line feed, carriage return and blank.
    bool HasNonBlankText() const;

    // The value under name + attrSuffix, else under name; null when neither is present. Valid
    // until the attributes change.
    const std::string* FindAttribute(const std::string& name) const;
    // The plain name only.
    bool HasAttribute(const std::string& name) const;

    std::string GetString(const std::string& name) const;
    std::string GetString(const std::string& name, const std::string& defaultValue) const;
    std::string GetStringRequired(const std::string& name) const;
    bool TryGetString(const std::string& name, std::string& out) const;
    // Errors of GetInt and GetIntRequired do not name the attribute; the others' do.
    int GetInt(const std::string& name, int defaultValue) const;
    int GetIntRequired(const std::string& name) const;
    bool TryGetInt(const std::string& name, int& out) const;
    float GetFloat(const std::string& name, float defaultValue) const;
    bool TryGetFloat(const std::string& name, float& out) const;
    bool GetBool(const std::string& name, bool defaultValue) const;
    bool GetBoolRequired(const std::string& name) const;
    bool TryGetBool(const std::string& name, bool& out) const;

    bool strict = false;
    std::string attrSuffix;
    int type = TypeNone;
    // Start and end elements: the name; text: the text; instruction: what lies between "<?" and "?>".
    DualString value;
    std::map<std::string, std::string> attributes;

private:
    using AttributeNode = std::map<std::string, std::string>::node_type;

    AttributeNode TakeSpareNode();
    void InsertNode(AttributeNode&& node);

    // Nodes of cleared attributes with their strings, reused by StoreAttribute so that reading
    // element after element into one record allocates little. Not part of the element's value:
    // a copy starts without any.
    struct SpareNodes {
        SpareNodes() = default;
        SpareNodes(const SpareNodes&) : nodes() {}
        SpareNodes(SpareNodes&&) noexcept = default;
        SpareNodes& operator=(const SpareNodes&) { return *this; }
        SpareNodes& operator=(SpareNodes&&) noexcept = default;
        ~SpareNodes() = default;

        std::vector<AttributeNode> nodes;
    };
    SpareNodes spare;
};

// Value conversions of the typed getters. name (may be null) is named in the error text; strict
// makes a malformed value throw KelException instead of giving the default.
// Integer: "0x..." as hexadecimal, else decimal, like the %x and %d scans (leading white space and
// a sign accepted, trailing characters ignored, 32 bits kept so "0xFF000000" is a negative int).
int ParseIntValue(const std::string& text, const char* name, bool strict, int defaultValue);
// Float: like the %f scan.
float ParseFloatValue(const std::string& text, const char* name, bool strict, float defaultValue);
// Boolean, any case: true/on/yes/1 and false/off/no/0.
bool ParseBoolValue(const std::string& text, const char* name, bool strict, bool defaultValue);

}  // namespace Vorn
