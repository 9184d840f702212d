#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

// The attributes of one element: name and value pairs in name order (byte order, case-sensitive),
// one value per name, read like an ordered map of narrow strings. The pairs lie in one flat array
// whose cleared pairs keep their strings as spares, so a record read element after element
// allocates next to nothing once warm. Iterators and pointers stay valid until the attributes
// change. Names must not be changed through an iterator.
class XMLAttributes {
public:
    using value_type = std::pair<std::string, std::string>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    XMLAttributes() = default;
    // A repeated name keeps its first value, as in a map built from a list.
    XMLAttributes(std::initializer_list<value_type> pairs);
    // Copies the pairs only, not the spares.
    XMLAttributes(const XMLAttributes& other);
    // The source is left empty.
    XMLAttributes(XMLAttributes&& other) noexcept;
    XMLAttributes& operator=(const XMLAttributes& other);
    XMLAttributes& operator=(XMLAttributes&& other) noexcept;
    XMLAttributes& operator=(std::initializer_list<value_type> pairs);
    ~XMLAttributes() = default;

    size_t size() const { return used; }
    bool empty() const { return used == 0; }
    iterator begin() { return pairs.data(); }
    iterator end() { return pairs.data() + used; }
    const_iterator begin() const { return pairs.data(); }
    const_iterator end() const { return pairs.data() + used; }

    iterator find(const std::string& name);
    const_iterator find(const std::string& name) const;
    size_t count(const std::string& name) const { return find(name) == end() ? 0 : 1; }
    // The value under name, inserted empty when missing.
    std::string& operator[](const std::string& name);
    // Removes the pair of that name; returns how many were removed (0 or 1).
    size_t erase(const std::string& name);
    // Keeps the strings of the pairs as spares (a bounded number of them).
    void clear()
    {
        used = 0;
        settled = true;
        if (pairs.size() > MaxSparePairs)
            pairs.resize(MaxSparePairs);
    }
    // Inserts the pair, or replaces the value of a name already present.
    void Set(const std::string& name, const std::string& value);

    // For readers that build pairs in place, in file order: fill(name, value) must assign both
    // strings, which hold whatever a spare pair held (so an equal text can be left in place); the
    // pair is then appended. Nothing is stored when fill throws. Until Settle, a repeated name or a
    // name out of order in a long tag may leave the pairs in file order (find then gives the last
    // value of a name); Settle restores the name order and keeps the last value of each name. Both
    // cost one comparison a pair when the names come in order, as a cache stores them.
    template <typename FillFn>
    void Append(FillFn fill)
    {
        if (used == pairs.size())
            pairs.emplace_back();
        fill(pairs[used].first, pairs[used].second);
        if (settled && used > 0 && !NameLess(pairs[used - 1].first, pairs[used].first))
            CommitOutOfOrder();
        else
            ++used;
    }
    void Settle();

    // The order of names: bytes compared as unsigned, a prefix first (std::string's own order).
    static bool NameLess(const std::string& left, const std::string& right)
    {
        const size_t common = left.size() < right.size() ? left.size() : right.size();
        for (size_t i = 0; i < common; ++i) {
            const auto a = static_cast<unsigned char>(left[i]);
            const auto b = static_cast<unsigned char>(right[i]);
            if (a != b)
                return a < b;
        }
        return left.size() < right.size();
    }

    bool operator==(const XMLAttributes& other) const;
    bool operator!=(const XMLAttributes& other) const { return !(*this == other); }
    // The pairs as a map, for callers that keep them.
    operator std::map<std::string, std::string>() const;  // NOLINT: stands in for the map it replaced

private:
    // Enough for the widest elements of the data files; spares past it are freed.
    static constexpr size_t MaxSparePairs = 64;

    // The spare pair at index used, emptied; made when there is none.
    value_type& SparePair();
    // Counts the pair at index used in when it does not follow the last one in name order:
    // placed at once while the pairs are few, else left for Settle.
    void CommitOutOfOrder();
    // Where name is, or would go, among the pairs in name order.
    size_t LowerBound(const std::string& name) const;
    // Moves the pair at index used to index at, the pairs from at on one place up.
    void InsertSpareAt(size_t at);

    // Pairs from used on are spares.
    std::vector<value_type> pairs;
    size_t used = 0;
    // False between an Append out of name order (or of a repeated name) and Settle.
    bool settled = true;
};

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
    XMLAttributes attributes;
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
