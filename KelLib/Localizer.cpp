/*
 * Reads an XML string table into a vector of entries and answers lookups and formatting by index.
 * ParseDocument walks the top-level elements and leaves each String to ReadString; both work on
 * the shared current element, so attributes must be taken before the next read overwrites it. The
 * name prefix set by the one is put before ids by the other. Lookups go through Entry, which turns
 * a bad index into null and so into an empty or default answer.
 */
#include "KelLib/Localizer.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <climits>
#include <cstdint>

namespace Vorn {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(ByteAt(a.c_str(), i)) != LowerAscii(ByteAt(b.c_str(), i)))
            return false;
    }
    return true;
}

// Leading blanks and a sign, then digits up to the first other character; 0 without digits.
// Clamped rather than wrapped, so a long run of digits cannot overflow.
int DecimalPrefix(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // One above INT_MAX, so that -2147483648 can still be reached; a positive value that ends here
    // becomes INT_MAX. Digits are no longer added once value reaches Limit, so it stays below 22
    // billion, well inside 64 bits. For example, "-12px" gives -12.
    constexpr int64_t Limit = static_cast<int64_t>(INT_MAX) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < Limit)
            value = value * 10 + (text[i] - '0');
    }
    if (value > Limit)
        value = Limit;
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(value == Limit ? INT_MAX : value);
}

} // namespace

void Localizer::ParseDocument()
{
    strings.clear();
    // A reloaded file starts without the previous load's prefix.
    prefix.clear();
    groupName.clear();
    current->SetKeepBlankRuns(true);

    bool inGroup = false;
    while (NextElement(true)) {
        switch (element.type) {
        case XMLElement::TypeStart:
            if (element.value == "Group") {
                if (inGroup)
                    FailText("Already in group.");
                inGroup = true;
                // A new group drops the prefix, but the end of a group does not: a DefVals inside
                // a group still applies to strings after it, until the next DefVals or Group.
                prefix.clear();
                groupName = element.GetString("id");
            } else if (element.value == "String") {
                ReadString();
            } else if (element.value == "DefVals") {
                prefix = element.GetString("prefix");
                // Read without processing, so the end must follow directly: even a DefSub in
                // between fails.
                ExpectEnd(false);
            } else {
                FailText("Unexpected Element.");
            }
            break;
        // ReadString and the DefVals case consume their own ends and NextElement handles those of
        // IfDef, so an end seen here closes a group.
        case XMLElement::TypeEnd:
            if (!inGroup)
                FailText("Unexpected end tag.");
            inGroup = false;
            break;
        default:
            FailText("Unexpected Element.");
        }
    }
}

void Localizer::ReadString()
{
    std::string id = element.GetStringRequired("id");
    std::string name;
    if (id == "!") {
        // The number is the table size before the push: prefix "Msg" with 12 entries present gives
        // "Msg12".
        name = prefix + FormatStringNarrow("%zu", strings.size());
    } else if (!id.empty() && id[0] == '@') {
        // A skipped variant leaves the table alone and a chosen one swaps the last entry, so later
        // indexes are the same whatever defines are set. Of several chosen variants in a row, the
        // last wins.
        if (defines.count(id.substr(1)) == 0) {
            // A variant for a define that is not set: its text is read and dropped.
            if (!NextElement(true))
                return;
            if (element.type == XMLElement::TypeText)
                ExpectEnd(true);
            else if (element.type != XMLElement::TypeEnd)
                FailText("Unexpected Element.");
            return;
        }
        if (strings.empty())
            FailText("Def cannot be the first string.");
        // The variant takes the replaced entry's place and its name as it stands.
        name = strings.back()->name;
        strings.pop_back();
    } else {
        name = prefix + id;
    }

    RefPtr<StrInfo> entry(new StrInfo());
    entry->name = name;
    if (element.attributes.size() > 1) {
        for (const auto& [attributeName, attributeValue] : element.attributes) {
            // An attribute "_id" passes this test and is stored as an extra named "id".
            if (EqualNoCase(attributeName, "id"))
                continue;
            StrExtra extra;
            extra.name = !attributeName.empty() && attributeName[0] == '_' ? attributeName.substr(1) : attributeName;
            extra.text = attributeValue;
            extra.number = DecimalPrefix(attributeValue);
            entry->extras.push_back(std::move(extra));
        }
    }
    // Stored before the text is read, so if a read below throws, the entry stays in the table with
    // its name and extras but no text.
    strings.push_back(entry);

    if (!NextElement(true))
        ThrowExpecting(XMLElement::TypeEnd);
    if (element.type == XMLElement::TypeText) {
        entry->text = element.value;
        ExpectEnd(true);
    } else if (element.type != XMLElement::TypeEnd) {
        FailText("Unexpected Element.");
    }
}

const Localizer::StrInfo* Localizer::Entry(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= strings.size())
        return nullptr;
    return strings[static_cast<size_t>(index)].Get();
}

DualString Localizer::GetText(int index) const
{
    const StrInfo* entry = Entry(index);
    return entry != nullptr ? entry->text : DualString();
}

std::string Localizer::GetName(int index) const
{
    const StrInfo* entry = Entry(index);
    return entry != nullptr ? entry->name : std::string();
}

const Localizer::StrExtra* Localizer::FindExtra(int index, const std::string& name) const
{
    const StrInfo* entry = Entry(index);
    if (entry == nullptr)
        return nullptr;
    for (const StrExtra& extra : entry->extras) {
        if (EqualNoCase(extra.name, name))
            return &extra;
    }
    return nullptr;
}

int Localizer::GetExtraInt(int index, const std::string& name, int defaultValue) const
{
    const StrExtra* extra = FindExtra(index, name);
    // The default stands for a missing extra only: one whose text has no digits gives 0.
    return extra != nullptr ? extra->number : defaultValue;
}

std::string Localizer::GetExtraString(int index, const std::string& name) const
{
    const StrExtra* extra = FindExtra(index, name);
    return extra != nullptr ? extra->text : std::string();
}

void Localizer::FormatText(DualString& output, const DualString& text, const DualString& first,
                           const DualString& second, const DualString& third, const DualString& fourth)
{
    const DualString* arguments[] = { &first, &second, &third, &fourth };
    // Built separately, so output may also be one of the arguments. Inserted arguments are not
    // scanned again, so a marker inside one is copied as plain text.
    DualString result;
    const int length = text.Length();
    int i = 0;
    while (i < length) {
        const int ch = text.CharAt(i);
        if (ch != '%') {
            result.AppendChar(ch);
            ++i;
        } else if (i + 1 >= length) {
            result.AppendChar('%');
            ++i;
        } else if (text.CharAt(i + 1) != 's') {
            // Both characters are consumed, so "%%s1" leaves the plain text "%s1" instead of an
            // argument.
            result.AppendChar('%');
            i += 2;
        } else {
            const int marker = i + 2 < length ? text.CharAt(i + 2) : 0;
            if (marker >= '1' && marker <= '4') {
                result.Append(*arguments[marker - '1']);
                i += 3;
            } else if ((marker >= '5' && marker <= '9') || marker == ':') {
                i += 3;
            } else {
                // Only "%s" is consumed and the character after it is copied as usual: "%s0" gives
                // the first argument, then "0".
                result.Append(first);
                i += 2;
            }
        }
    }
    output = std::move(result);
}

DualString Localizer::FormatText(const DualString& text, const DualString& first, const DualString& second,
                                 const DualString& third, const DualString& fourth)
{
    DualString output;
    FormatText(output, text, first, second, third, fourth);
    return output;
}

void Localizer::Format(DualString& output, int index, const DualString& first, const DualString& second,
                       const DualString& third, const DualString& fourth) const
{
    FormatText(output, GetText(index), first, second, third, fourth);
}

}  // namespace Vorn
