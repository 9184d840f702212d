/*
 * Stores an element's attributes as one sorted flat array and turns their text into strings,
 * numbers and booleans on request. The first `used` entries of the array are live and the rest are
 * spares, so adding or removing a pair rotates entries across that boundary. Binary search needs
 * name order, so the changing operations settle the array first, while lookup falls back to a
 * backward scan when it is unsettled. The typed getters fetch the text through FindAttribute and
 * hand it to the Parse functions, which choose between the default and an exception.
 */
#include "VornAppFramework/resources/XMLElement.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace Vorn {

namespace {

// Without a name the message drops the bracketed part, because a null pointer must not reach %s:
// "Integer expected (width)" against "Integer expected".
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

// Only text is lowered, so word must be given in lower case. The whole text has to match: "YES"
// equals "yes", but "ye" stops at the length test and "yes " fails the final length comparison.
bool EqualsNoCase(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size() || LowerAscii(ByteAt(text.c_str(), i)) != word[i])
            return false;
    }
    return i == text.size();
}

// Pairs that come out of name order are placed at once up to this many; past it (only in
// hostile input) they wait for Settle, so a long tag costs n log n and not n squared.
constexpr size_t MaxPlacedAtOnce = 32;

bool PairLess(const XMLAttributes::value_type& left, const XMLAttributes::value_type& right)
{
    return XMLAttributes::NameLess(left.first, right.first);
}

}  // namespace

XMLAttributes::XMLAttributes(std::initializer_list<value_type> list)
{
    *this = list;
}

XMLAttributes::XMLAttributes(const XMLAttributes& other)
    : pairs(other.begin(), other.end())
    , used(other.used)
    , settled(other.settled)
{
}

XMLAttributes::XMLAttributes(XMLAttributes&& other) noexcept
    : pairs(std::move(other.pairs))
    , used(other.used)
    , settled(other.settled)
{
    // The moved-from vector is emptied explicitly and the count reset with it; a stale count would
    // make end() point past the array.
    other.pairs.clear();
    other.used = 0;
    other.settled = true;
}

XMLAttributes& XMLAttributes::operator=(const XMLAttributes& other)
{
    if (this == &other)
        return *this;
    // Assigning into the pairs already here reuses their strings' storage.
    if (pairs.size() < other.used)
        pairs.resize(other.used);
    for (size_t i = 0; i < other.used; ++i)
        pairs[i] = other.pairs[i];
    // Entries past the new count stay behind as spares. The settled flag travels with the pairs,
    // since their order was copied as it stood.
    used = other.used;
    settled = other.settled;
    return *this;
}

XMLAttributes& XMLAttributes::operator=(XMLAttributes&& other) noexcept
{
    if (this == &other)
        return *this;
    pairs = std::move(other.pairs);
    used = other.used;
    settled = other.settled;
    other.pairs.clear();
    other.used = 0;
    other.settled = true;
    return *this;
}

XMLAttributes& XMLAttributes::operator=(std::initializer_list<value_type> list)
{
    clear();
    // Set would replace an earlier value, so the lookup comes first: {a=1, a=2} ends as a=1.
    for (const value_type& pair : list) {
        if (find(pair.first) == end())
            Set(pair.first, pair.second);
    }
    return *this;
}

// Runs the const lookup and turns its position into a mutable iterator, so both forms share one
// search. A miss gives end(), because the offset is then the full count.
XMLAttributes::iterator XMLAttributes::find(const std::string& name)
{
    const auto* self = this;
    return begin() + (self->find(name) - self->begin());
}

XMLAttributes::const_iterator XMLAttributes::find(const std::string& name) const
{
    if (!settled) {
        // File order: the last pair of a name holds its value.
        for (size_t i = used; i > 0; --i) {
            if (pairs[i - 1].first == name)
                return begin() + (i - 1);
        }
        return end();
    }
    // LowerBound gives the place where the name would go, which may be the end or a different
    // name, so both conditions are needed before it counts as found.
    const size_t at = LowerBound(name);
    return at < used && pairs[at].first == name ? begin() + at : end();
}

std::string& XMLAttributes::operator[](const std::string& name)
{
    // Settling must come before the search, which relies on name order, and it can move pairs or
    // lower the count.
    Settle();
    const size_t at = LowerBound(name);
    if (at < used && pairs[at].first == name)
        return pairs[at].second;
    // Making a spare may reallocate the array, so the position is kept as an index and the
    // reference returned is taken only after the rotation.
    SparePair().first = name;
    InsertSpareAt(at);
    ++used;
    return pairs[at].second;
}

size_t XMLAttributes::erase(const std::string& name)
{
    // The rotation below keeps the remaining pairs in order: erasing a from a, b, c gives b, c, a
    // with a count of 2, and the strings of a remain available for reuse.
    Settle();
    const size_t at = LowerBound(name);
    if (at >= used || pairs[at].first != name)
        return 0;
    // The removed pair becomes the first spare.
    std::rotate(pairs.begin() + static_cast<std::ptrdiff_t>(at), pairs.begin() + static_cast<std::ptrdiff_t>(at + 1),
                pairs.begin() + static_cast<std::ptrdiff_t>(used));
    --used;
    return 1;
}

void XMLAttributes::Set(const std::string& name, const std::string& value)
{
    (*this)[name] = value;
}

void XMLAttributes::Settle()
{
    if (settled)
        return;
    const auto first = pairs.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(used);
    // Stable, so the pairs of a repeated name stay in file order and the last one's value wins.
    std::stable_sort(first, last, PairLess);
    // Compacts the sorted pairs in place; kept is the number of distinct names so far. With a=1,
    // a=2, b=3 the second pair swaps its value into the first, then b moves to index 1, leaving
    // a=2, b=3 and one spare. Swapping instead of copying preserves the string storage.
    size_t kept = 0;
    for (size_t i = 0; i < used; ++i) {
        if (kept > 0 && pairs[kept - 1].first == pairs[i].first) {
            pairs[kept - 1].second.swap(pairs[i].second);
        } else {
            if (kept != i)
                pairs[kept].swap(pairs[i]);
            ++kept;
        }
    }
    used = kept;
    settled = true;
}

bool XMLAttributes::operator==(const XMLAttributes& other) const
{
    // Compares position by position, so an unsettled object can differ from a settled one holding
    // the same attributes.
    return std::equal(begin(), end(), other.begin(), other.end());
}

XMLAttributes::operator std::map<std::string, std::string>() const
{
    std::map<std::string, std::string> map;
    // The end hint makes insertion cheap when names arrive in order. Assigning on a repeat lets
    // the later value win, which agrees with find on unsettled pairs.
    for (const value_type& pair : *this)
        map.insert_or_assign(map.end(), pair.first, pair.second);
    return map;
}

// Both strings are emptied because operator[] promises an empty value for a new name. The pair is
// not counted until the caller raises used.
XMLAttributes::value_type& XMLAttributes::SparePair()
{
    if (used == pairs.size())
        pairs.emplace_back();
    value_type& pair = pairs[used];
    pair.first.clear();
    pair.second.clear();
    return pair;
}

void XMLAttributes::CommitOutOfOrder()
{
    // Once the flag is down, Append just counts further pairs without comparing names. The 33rd
    // pair is the first that can take this path, as used is then 32.
    if (used >= MaxPlacedAtOnce) {
        settled = false;
        ++used;
        return;
    }
    const std::string& name = pairs[used].first;
    const size_t at = LowerBound(name);
    if (at < used && pairs[at].first == name) {
        // A repeated name: the new value replaces the old, the pair stays spare.
        pairs[at].second.swap(pairs[used].second);
        return;
    }
    InsertSpareAt(at);
    ++used;
}

// Valid only while the pairs are settled. It uses the same ordering as the sort in Settle; the two
// must agree or names would be missed. Returns used when every live name sorts before the given
// one.
size_t XMLAttributes::LowerBound(const std::string& name) const
{
    const auto found = std::lower_bound(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(used), name,
                                        [](const value_type& pair, const std::string& key) { return NameLess(pair.first, key); });
    return static_cast<size_t>(found - pairs.begin());
}

// With a, c, e live and b in the spare slot 3, at = 1 gives a, b, c, e. The slot at used must
// exist, and the caller raises the count afterwards.
void XMLAttributes::InsertSpareAt(size_t at)
{
    std::rotate(pairs.begin() + static_cast<std::ptrdiff_t>(at), pairs.begin() + static_cast<std::ptrdiff_t>(used),
                pairs.begin() + static_cast<std::ptrdiff_t>(used + 1));
}

void XMLElement::Clear()
{
    type = TypeNone;
    value.Clear();
    attributes.clear();
}

void XMLElement::AddAttribute(const DualString& name, const DualString& attributeValue)
{
    attributes.Set(name.ToNarrowString(), attributeValue.ToNarrowString());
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
    // With the suffix "_x", a request for "width" tries "width_x" and then "width". A suffixed
    // attribute with an empty value still counts as present and hides the plain one.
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
    return attributes.find(name) != attributes.end();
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

// Only absence is an error here; an attribute that is present but empty returns an empty string.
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
    // Passing true for strict makes malformed text throw even on a lenient element, so the default
    // of 0 is never returned.
    return ParseIntValue(*found, nullptr, true, 0);
}

// The result reports presence, not validity: on a lenient element "abc" sets out to 0 and returns
// true. When the attribute is missing, out keeps its old value.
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
    // The prefix must be lower case and at the very start. "0X10" and " 0x10" go to the decimal
    // scan, which stops at the x and yields 0.
    if (text.compare(0, 2, "0x") == 0)
        bits = static_cast<uint32_t>(std::strtoul(begin, &end, 16));
    else
        bits = static_cast<uint32_t>(std::strtol(begin, &end, 10));
    // An unmoved end pointer means no digits were found, as with "" or "abc". "12px" moves it and
    // gives 12, even when strict.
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
    // strtof follows the C locale's decimal separator, so the accepted form depends on the process
    // locale.
    const float result = std::strtof(begin, &end);
    if (end == begin) {
        if (strict)
            ThrowExpected("Float", name);
        return defaultValue;
    }
    return result;
}

// Unlike the numeric parsers, this one matches the complete text: "TRUE" is accepted, while "", "
// true" and "2" are malformed and reach the strict test.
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
