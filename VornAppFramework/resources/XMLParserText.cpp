#include "VornAppFramework/resources/XMLParser.h"

#include "VornAppFramework/resources/XMLElement.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vorn {

namespace {

constexpr bool IsWhiteSpace(int ch)
{
    // Space, tab, line feed, vertical tab, form feed, carriage return.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Byte classes for the scanning fast paths: runs of bytes that the character rules would append
// one by one to the same string without changing any other state. "&" is never part of a run, so
// that the rules see every one and know which strings need their entities decoded.
// Inside text: all but "<", ">", white space and control codes.
constexpr uint8_t TextRun = 1;
// A name or an unquoted value: also not '"', "=", "/", "?".
constexpr uint8_t NameRun = 2;
// Inside quotes: all but '"', "=" and line feeds (left to the rules, which count them).
constexpr uint8_t QuotedRun = 4;
// White space between elements.
constexpr uint8_t BlankRun = 8;
// Inside a comment or an instruction: all but ">" and line feeds.
constexpr uint8_t CommentRun = 16;

using ByteClassTable = std::array<uint8_t, 256>;

constexpr ByteClassTable MakeByteClasses(bool highBytesPlain)
{
    ByteClassTable table{};
    for (int b = 0; b < 256; ++b) {
        uint8_t classes = 0;
        if ((b < 0x80 || highBytesPlain) && b != '&') {
            if (b > 32 && b != '<' && b != '>')
                classes |= TextRun;
            if (b > 32 && b != '<' && b != '>' && b != '"' && b != '=' && b != '/' && b != '?')
                classes |= NameRun;
            if (b != '"' && b != '=' && b != '\n')
                classes |= QuotedRun;
            if (b != '>' && b != '\n')
                classes |= CommentRun;
        }
        if (IsWhiteSpace(b))
            classes |= BlankRun;
        table[static_cast<size_t>(b)] = classes;
    }
    return table;
}

// Bytes delivered as they are, and UTF-8, where a byte of 0x80 or more starts a sequence that
// must go through the decoder.
constexpr ByteClassTable PlainByteClasses = MakeByteClasses(true);
constexpr ByteClassTable Utf8ByteClasses = MakeByteClasses(false);

// Scans text that the white-space rules leave as it is: plain characters and single spaces (runs
// of spaces too when spacesRun is set, as kept blank runs are). Stops at anything else: other
// white space or control codes, "<", ">", "&", for UTF-8 a byte of 0x80 or more, and without
// spacesRun the first of two spaces. Spaces just before the stop may not be kept (they are
// dropped before a tag); the caller steps back over them. Sixteen bytes at a time where the
// processor has SSE2, which every x86-64 does.
const uint8_t* SkipVerbatimText(const uint8_t* p, const uint8_t* limit, const ByteClassTable& classes, bool highBytesPlain,
                                bool spacesRun)
{
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i greaterThan = _mm_set1_epi8('>');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i beforeSpace = _mm_set1_epi8(' ' - 1);
    const __m128i zero = _mm_setzero_si128();
    while (limit - p >= 17) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(bytes, lessThan), _mm_cmpeq_epi8(bytes, greaterThan));
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(bytes, ampersand));
        // Unsigned bytes below the space: the minimum with 0x1F is the byte itself.
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(_mm_min_epu8(bytes, beforeSpace), bytes));
        if (!highBytesPlain)
            stop = _mm_or_si128(stop, _mm_cmplt_epi8(bytes, zero));
        if (!spacesRun) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            stop = _mm_or_si128(stop, _mm_and_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(next, space)));
        }
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    (void)highBytesPlain;
#endif
    while (p < limit) {
        if ((classes[*p] & TextRun) != 0)
            ++p;
        else if (*p == ' ' && (spacesRun || limit - p < 2 || p[1] != ' '))
            ++p;
        else
            break;
    }
    return p;
}

// Collects characters into a string in the byte layout of DualString: one byte each until a
// character of 256 or more arrives, two bytes (low first) each from then on.
class TextBuilder {
public:
    explicit TextBuilder(std::string& storage) : bytes(storage) { bytes.clear(); }

    void Append(int ch)
    {
        if (!wide && ch < 256)
            bytes.push_back(static_cast<char>(ch));
        else
            AppendWide(ch);
        hasAmpersand |= ch == '&';
    }
    // A run of bytes, none of them "&".
    void AppendRun(const uint8_t* run, size_t count)
    {
        if (!wide) {
            bytes.append(reinterpret_cast<const char*>(run), count);
            return;
        }
        for (size_t i = 0; i < count; ++i)
            AppendWide(run[i]);
    }
    bool Empty() const { return bytes.empty(); }
    bool IsWide() const { return wide; }
    // Whether an "&" was appended, so that entities need decoding.
    bool HasAmpersand() const { return hasAmpersand; }
    size_t Length() const { return wide ? bytes.size() / 2 : bytes.size(); }
    int CharAt(size_t index) const
    {
        if (!wide)
            return static_cast<unsigned char>(bytes[index]);
        return static_cast<unsigned char>(bytes[index * 2]) | (static_cast<unsigned char>(bytes[index * 2 + 1]) << 8);
    }
    bool EndsWith(int ch) const { return !Empty() && CharAt(Length() - 1) == ch; }
    bool Equals(const char* text) const
    {
        const size_t length = std::strlen(text);
        if (Length() != length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (CharAt(i) != static_cast<unsigned char>(text[i]))
                return false;
        }
        return true;
    }
    void DropLast(size_t count) { bytes.resize(bytes.size() - count * (wide ? 2 : 1)); }
    // Replaces the text with text in DualString's byte layout.
    void Assign(const std::string& layoutBytes, bool isWide)
    {
        bytes.assign(layoutBytes);
        wide = isWide;
        hasAmpersand = false;
        for (size_t i = 0; i < Length() && !hasAmpersand; ++i)
            hasAmpersand = CharAt(i) == '&';
    }
    const std::string& Bytes() const { return bytes; }
    void DecodeEntities();
    // Hands the text to the element's value; when narrow the two trade storage, so neither
    // allocates once warm.
    void MoveTo(DualString& target)
    {
        if (!wide)
            target.NarrowInPlace().swap(bytes);
        else
            target = DualString(bytes.data(), static_cast<int>(bytes.size()), true);
    }

private:
    void AppendWide(int ch)
    {
        if (!wide) {
            std::string widened;
            widened.reserve(bytes.size() * 2 + 2);
            for (char narrow : bytes) {
                widened.push_back(narrow);
                widened.push_back('\0');
            }
            bytes = std::move(widened);
            wide = true;
        }
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
    }

    std::string& bytes;
    bool wide = false;
    bool hasAmpersand = false;
};

struct Entity {
    std::string_view name;
    std::string_view replacement;
};

// The dialect's entities; "ndash" is code 1, where the bitmap fonts keep their dash.
constexpr Entity Entities[] = {
    {"lt", "<"},   {"gt", ">"},     {"amp", "&"},      {"quot", "\""},       {"apos", "'"},
    {"sp", " "},   {"cr", "\n"},    {"crlf", "\r\n"},  {"nbsp", "\xA0"},     {"ndash", "\x01"},
};

// Replaces "&name;" by its entity, or by "&" alone for any other name (numeric references
// included); an "&" with no ";" after it stays. One pass: results are never decoded again. No
// result is longer than what it replaces, so the text is rewritten in place.
// Str is std::string (narrow, one byte per character) or std::u16string.
template <typename Str>
void DecodeEntitiesIn(Str& text)
{
    using Unit = typename Str::value_type;
    size_t read = text.find(static_cast<Unit>('&'));
    if (read == Str::npos)
        return;
    size_t write = read;
    const size_t size = text.size();
    while (read < size) {
        if (text[read] != static_cast<Unit>('&')) {
            text[write++] = text[read++];
            continue;
        }
        const size_t semicolon = text.find(static_cast<Unit>(';'), read + 1);
        if (semicolon == Str::npos) {
            while (read < size)
                text[write++] = text[read++];
            break;
        }
        const size_t nameLength = semicolon - read - 1;
        std::string_view replacement = "&";
        for (const Entity& entity : Entities) {
            if (entity.name.size() != nameLength)
                continue;
            bool same = true;
            for (size_t i = 0; i < nameLength && same; ++i)
                same = text[read + 1 + i] == static_cast<Unit>(entity.name[i]);
            if (same) {
                replacement = entity.replacement;
                break;
            }
        }
        for (char r : replacement)
            text[write++] = static_cast<Unit>(static_cast<unsigned char>(r));
        read = semicolon + 1;
    }
    text.resize(write);
}

void TextBuilder::DecodeEntities()
{
    if (!wide) {
        DecodeEntitiesIn(bytes);
        return;
    }
    std::u16string units(Length(), u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(CharAt(i));
    DecodeEntitiesIn(units);
    bytes.clear();
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
}

void AppendNarrow(std::string& text, int ch)
{
    text.push_back(static_cast<char>(ch < 256 ? ch : '?'));
}

}  // namespace

void XMLParser::PushSyntheticEnd(const std::string& nameBytes, bool wide)
{
    std::string& tag = scratchEndTag;
    if (!wide) {
        tag.assign("</");
        tag.append(nameBytes);
        tag.push_back('>');
    } else {
        tag.assign("<\0/\0", 4);
        tag.append(nameBytes);
        tag.append(">\0", 2);
    }
    PutBackBytes(tag, wide);

    // Characters the end tag's rules treat specially would not simply be appended.
    const size_t length = wide ? nameBytes.size() / 2 : nameBytes.size();
    bool plain = true;
    for (size_t i = 0; i < length && plain; ++i) {
        const int ch = wide ? (static_cast<unsigned char>(nameBytes[2 * i]) | (static_cast<unsigned char>(nameBytes[2 * i + 1]) << 8))
                            : static_cast<unsigned char>(nameBytes[i]);
        plain = ch > 32 && ch != '"' && ch != '<' && ch != '>';
    }
    syntheticEndArmed = plain;
    if (plain) {
        syntheticEndGeneration = PushGeneration();
        syntheticEndStackSize = PushBackSize();
        syntheticEndName.assign(nameBytes);
        syntheticEndWide = wide;
    }
}

bool XMLParser::TakeSyntheticEnd(XMLElement& element, bool& result)
{
    syntheticEndArmed = false;
    if (PushGeneration() != syntheticEndGeneration || PushBackSize() != syntheticEndStackSize)
        return false;
    const size_t nameLength = syntheticEndWide ? syntheticEndName.size() / 2 : syntheticEndName.size();
    DropPushedBack(nameLength + 3);
    element.Clear();
    if (!CloseEndElement(syntheticEndName, syntheticEndWide)) {
        result = false;
        return true;
    }
    element.type = XMLElement::TypeEnd;
    TextBuilder value(scratchValue);
    value.Assign(syntheticEndName, syntheticEndWide);
    if (value.HasAmpersand())
        value.DecodeEntities();
    value.MoveTo(element.value);
    result = true;
    return true;
}

// One element of the text form, read by the dialect's character rules one character at a time.
// Two things make it fast without changing a result: while nothing waits on the push-back stack,
// characters come from the reader's block through a local cursor (the reader learns the new
// position and line count before anything else reads or pushes back), and where a run of
// characters would only be appended to one string, the run is copied at once.
class XMLParser::TextTokenizer {
public:
    enum class Outcome {
        Element, // the element was read
        Comment, // a comment was read and dropped
        Stop,    // the input ended, or a failure was recorded (HasFailed tells which)
    };

    TextTokenizer(XMLParser& owner, XMLElement& target);
    TextTokenizer(const TextTokenizer&) = delete;
    TextTokenizer& operator=(const TextTokenizer&) = delete;

    Outcome Read();

private:
    // What a character did to the element.
    enum class Step { Next, Finished, Failed };

    // The local cursor over the reader's block; detached whenever the reader itself is used.
    void Attach();
    void Detach();
    int NextChar(bool& fromBlock);

    // The fast paths, tried before each character while the cursor is attached.
    bool CopyRun();
    bool CopyTextRun();
    bool CopyBlankRun();
    void SkipBlanks();
    void CopyAttributeRun();
    void CopyValueRun(uint8_t runClass);

    // The character rules.
    Step OnChar(int ch, bool fromBlock);
    Step OnBodyChar(int ch, std::string_view closingMark);
    Step OnLessThan(bool fromBlock);
    Step OnGreaterThan();
    void CloseStartTag();
    bool TakeClosingSlash();
    void OnQuote();
    void CloseQuote();
    void OnWhiteSpace(int ch);
    void OnOrdinary(int ch);
    void OnStartTagChar(int ch);
    void OnBlankInStartTag(int ch);
    Step Fail(const char* text);

    void AddAttribute();
    void CompleteAttribute();

    XMLParser& parser;
    XMLElement& element;

    const bool utf8;
    const bool byteLike;
    const ByteClassTable& classes;
    const uint8_t* base = nullptr;
    const uint8_t* cursor = nullptr;
    const uint8_t* limit = nullptr;
    int lineFeeds = 0;

    int type = XMLElement::TypeNone;
    TextBuilder value;
    bool insideQuotes = false;
    // White space seen after some of the value and not yet applied; blankRun counts its spaces
    // (0 once another white-space character joined it).
    bool blankPending = false;
    int blankRun = 0;

    // The attribute being read in a start tag, and the name of the last one stored.
    std::string& attrName;
    std::string& attrValue;
    std::string& lastName;
    bool inAttributes = false;
    bool afterEquals = false;
    bool quoteJustClosed = false;
    bool attrHasAmpersand = false;
};

XMLParser::TextTokenizer::TextTokenizer(XMLParser& owner, XMLElement& target)
    : parser(owner), element(target), utf8(owner.CurrentDecoder() == Decoder::Utf8),
      byteLike(utf8 || owner.CurrentDecoder() == Decoder::Bytes), classes(utf8 ? Utf8ByteClasses : PlainByteClasses),
      value(owner.scratchValue), attrName(owner.scratchAttrName), attrValue(owner.scratchAttrValue),
      lastName(owner.scratchLastName)
{
    attrName.clear();
    attrValue.clear();
    lastName.clear();
}

XMLParser::TextTokenizer::Outcome XMLParser::TextTokenizer::Read()
{
    element.Clear();
    Attach();
    Step step = Step::Next;
    while (step == Step::Next) {
        if (cursor < limit && !blankPending && CopyRun())
            break;
        bool fromBlock = false;
        const int ch = NextChar(fromBlock);
        if (ch < 0) {
            Detach();
            if (parser.HasBadEncoding())
                parser.Fail("Illegal Character");
            if (type != XMLElement::TypeNone)
                parser.Fail("Unexpected End of File");
            return Outcome::Stop;
        }
        step = OnChar(ch, fromBlock);
    }
    if (step == Step::Failed)
        return Outcome::Stop;

    Detach();
    if (!attrName.empty())
        CompleteAttribute();
    if (type == XMLElement::TypeComment)
        return Outcome::Comment;
    element.type = type;
    if (value.HasAmpersand())
        value.DecodeEntities();
    value.MoveTo(element.value);
    return Outcome::Element;
}

void XMLParser::TextTokenizer::Attach()
{
    if (byteLike && parser.PushBackSize() == 0) {
        base = parser.BlockData();
        cursor = base + parser.BlockPos();
        limit = base + parser.BlockEnd();
    } else {
        cursor = nullptr;
        limit = nullptr;
    }
}

void XMLParser::TextTokenizer::Detach()
{
    if (cursor != nullptr)
        parser.AdvanceBlock(static_cast<size_t>(cursor - base), lineFeeds);
    lineFeeds = 0;
    cursor = nullptr;
    limit = nullptr;
}

int XMLParser::TextTokenizer::NextChar(bool& fromBlock)
{
    if (cursor < limit && (!utf8 || *cursor < 0x80)) {
        const int ch = *cursor++;
        lineFeeds += ch == '\n';
        fromBlock = true;
        return ch;
    }
    Detach();
    const int ch = parser.GetChar();
    Attach();
    fromBlock = false;
    return ch;
}

// True when the element is finished: text that ends before the next tag, which stays unread.
bool XMLParser::TextTokenizer::CopyRun()
{
    if (type == XMLElement::TypeText)
        return !value.IsWide() && CopyTextRun();
    if (type == XMLElement::TypeNone)
        SkipBlanks();
    else if (type == XMLElement::TypeStart && inAttributes)
        CopyAttributeRun();
    else if (type == XMLElement::TypeStart || type == XMLElement::TypeEnd)
        CopyValueRun(insideQuotes ? QuotedRun : NameRun);
    else
        // Comment or instruction: everything up to the next ">" belongs to it.
        CopyValueRun(CommentRun);
    return false;
}

bool XMLParser::TextTokenizer::CopyTextRun()
{
    for (;;) {
        // Plain characters with the spaces that stay as they are.
        const uint8_t* start = cursor;
        cursor = SkipVerbatimText(cursor, limit, classes, !utf8, parser.keepBlankRuns);
        while (cursor > start && cursor[-1] == ' ')
            --cursor;
        value.AppendRun(start, static_cast<size_t>(cursor - start));
        if (cursor < limit && *cursor == '<')
            return true;
        if (cursor == limit || (classes[*cursor] & BlankRun) == 0)
            return false;
        if (CopyBlankRun())
            return true;
        if (blankPending)
            return false;
    }
}

// White space inside text: one space before the next plain character (as many as the run has
// when blank runs are kept and it is all spaces), nothing before the next tag (then true).
// Before anything else the blank is left pending for the rules.
bool XMLParser::TextTokenizer::CopyBlankRun()
{
    const uint8_t* blanks = cursor;
    bool allSpaces = true;
    while (cursor < limit && (classes[*cursor] & BlankRun) != 0) {
        allSpaces &= *cursor == ' ';
        lineFeeds += *cursor == '\n';
        ++cursor;
    }
    const auto runLength = static_cast<int>(cursor - blanks);
    if (cursor < limit && *cursor == '<')
        return true;
    const bool keepRun = parser.keepBlankRuns && allSpaces;
    if (cursor < limit && (classes[*cursor] & TextRun) != 0) {
        value.Append(' ');
        for (int i = 1; keepRun && i < runLength; ++i)
            value.Append(' ');
        return false;
    }
    blankPending = true;
    blankRun = parser.keepBlankRuns ? (keepRun ? runLength : 0) : (*blanks == ' ' ? 1 : 0);
    return false;
}

void XMLParser::TextTokenizer::SkipBlanks()
{
    while (cursor < limit && (classes[*cursor] & BlankRun) != 0) {
        lineFeeds += *cursor == '\n';
        ++cursor;
    }
}

void XMLParser::TextTokenizer::CopyAttributeRun()
{
    const uint8_t* start = cursor;
    const uint8_t runClass = insideQuotes ? QuotedRun : NameRun;
    while (cursor < limit && (classes[*cursor] & runClass) != 0)
        ++cursor;
    (afterEquals ? attrValue : attrName).append(reinterpret_cast<const char*>(start), static_cast<size_t>(cursor - start));
    // The common shape name="value": separator, quotes and value in one step.
    if (insideQuotes || afterEquals || limit - cursor < 2 || cursor[0] != '=' || cursor[1] != '"')
        return;
    cursor += 2;
    afterEquals = true;
    quoteJustClosed = false;
    insideQuotes = true;
    start = cursor;
    while (cursor < limit && (classes[*cursor] & QuotedRun) != 0)
        ++cursor;
    attrValue.append(reinterpret_cast<const char*>(start), static_cast<size_t>(cursor - start));
    if (cursor < limit && *cursor == '"') {
        ++cursor;
        CloseQuote();
    }
}

void XMLParser::TextTokenizer::CopyValueRun(uint8_t runClass)
{
    if (value.IsWide())
        return;
    const uint8_t* start = cursor;
    while (cursor < limit && (classes[*cursor] & runClass) != 0)
        ++cursor;
    value.AppendRun(start, static_cast<size_t>(cursor - start));
}

XMLParser::TextTokenizer::Step XMLParser::TextTokenizer::OnChar(int ch, bool fromBlock)
{
    if (type == XMLElement::TypeComment)
        return OnBodyChar(ch, "-->");
    if (type == XMLElement::TypeInstruction)
        return OnBodyChar(ch, "?>");

    if (ch == '"') {
        OnQuote();
        // Only text keeps its quotes.
        if (type != XMLElement::TypeNone && type != XMLElement::TypeText)
            return Step::Next;
    } else if (!insideQuotes || type == XMLElement::TypeText) {
        if (ch == '<')
            return OnLessThan(fromBlock);
        if (ch == '>')
            return OnGreaterThan();
        if (ch == '/' && type == XMLElement::TypeStart && value.Empty()) {
            type = XMLElement::TypeEnd;
            return Step::Next;
        }
        if (ch == '?' && type == XMLElement::TypeStart && value.Empty()) {
            type = XMLElement::TypeInstruction;
            return Step::Next;
        }
        if (IsWhiteSpace(ch)) {
            OnWhiteSpace(ch);
            return Step::Next;
        }
        if (ch <= 32)
            return Fail("Illegal Character");
    }
    OnOrdinary(ch);
    return Step::Next;
}

// Comments and instructions take every character up to their closing mark, which is dropped.
XMLParser::TextTokenizer::Step XMLParser::TextTokenizer::OnBodyChar(int ch, std::string_view closingMark)
{
    value.Append(ch);
    const size_t length = value.Length();
    if (ch != '>' || length < closingMark.size())
        return Step::Next;
    for (size_t i = 0; i + 1 < closingMark.size(); ++i) {
        if (value.CharAt(length - closingMark.size() + i) != closingMark[i])
            return Step::Next;
    }
    value.DropLast(closingMark.size());
    return Step::Finished;
}

XMLParser::TextTokenizer::Step XMLParser::TextTokenizer::OnLessThan(bool fromBlock)
{
    if (type == XMLElement::TypeText) {
        // The text ends before the next tag.
        if (fromBlock) {
            --cursor;
        } else {
            Detach();
            parser.PutBackChar('<');
        }
        return Step::Finished;
    }
    if (type != XMLElement::TypeNone)
        return Fail("Unexpected '<'");
    type = XMLElement::TypeStart;
    return Step::Next;
}

XMLParser::TextTokenizer::Step XMLParser::TextTokenizer::OnGreaterThan()
{
    if (type == XMLElement::TypeStart) {
        CloseStartTag();
        return Step::Finished;
    }
    if (type != XMLElement::TypeEnd)
        return Fail("Unexpected '>'");
    if (!parser.CloseEndElement(value.Bytes(), value.IsWide())) {
        Detach();
        return Step::Failed;
    }
    return Step::Finished;
}

void XMLParser::TextTokenizer::CloseStartTag()
{
    bool selfClosing = false;
    if (attrName == "/") {
        selfClosing = true;
    } else {
        if (!attrName.empty()) {
            AddAttribute();
            lastName.assign(attrName);
            attrName.clear();
            attrValue.clear();
        }
        selfClosing = TakeClosingSlash();
    }
    if (selfClosing) {
        // The next call then reads the matching end element.
        Detach();
        parser.PushSyntheticEnd(value.Bytes(), value.IsWide());
        attrName.clear();
    }
    std::u16string& path = parser.openPath;
    if (!path.empty())
        path.push_back(u'/');
    for (size_t i = 0; i < value.Length(); ++i)
        path.push_back(static_cast<char16_t>(value.CharAt(i)));
}

// The "/" of a self-closing tag ends its name, or the value of its last attribute.
bool XMLParser::TextTokenizer::TakeClosingSlash()
{
    if (lastName.empty()) {
        if (!value.EndsWith('/'))
            return false;
        value.DropLast(1);
        return true;
    }
    auto last = element.attributes.find(lastName);
    if (last == element.attributes.end() || last->second.empty() || last->second.back() != '/')
        return false;
    last->second.pop_back();
    return true;
}

void XMLParser::TextTokenizer::OnQuote()
{
    if (insideQuotes)
        CloseQuote();
    else
        insideQuotes = true;
}

void XMLParser::TextTokenizer::CloseQuote()
{
    insideQuotes = false;
    quoteJustClosed = true;
    if (!attrName.empty()) {
        CompleteAttribute();
        inAttributes = false;
    }
}

void XMLParser::TextTokenizer::OnWhiteSpace(int ch)
{
    if (value.Empty())
        return;
    if (!blankPending) {
        blankPending = true;
        if (ch == ' ')
            blankRun = 1;
    } else if (blankRun > 0 && parser.keepBlankRuns) {
        blankRun = ch == ' ' ? blankRun + 1 : 0;
    }
    if (type == XMLElement::TypeStart && value.Length() == 3 && value.Equals("!--"))
        type = XMLElement::TypeComment;
}

void XMLParser::TextTokenizer::OnOrdinary(int ch)
{
    if (type == XMLElement::TypeNone)
        type = XMLElement::TypeText;
    if (type == XMLElement::TypeStart) {
        OnStartTagChar(ch);
        return;
    }
    if (blankPending) {
        value.Append(' ');
        if (type == XMLElement::TypeText && parser.keepBlankRuns) {
            for (int i = 1; i < blankRun; ++i)
                value.Append(' ');
        }
    }
    blankPending = false;
    blankRun = 0;
    value.Append(ch);
}

void XMLParser::TextTokenizer::OnStartTagChar(int ch)
{
    if (blankPending) {
        OnBlankInStartTag(ch);
        blankPending = false;
    }
    if (!inAttributes) {
        value.Append(ch);
    } else if (ch == '=' && !(insideQuotes && afterEquals)) {
        // The separator; an "=" inside a quoted value is part of the value.
        afterEquals = true;
        quoteJustClosed = false;
    } else {
        AppendNarrow(afterEquals ? attrValue : attrName, ch);
        attrHasAmpersand |= ch == '&';
    }
}

// A blank before ch inside a start tag: the attributes begin after the name, and a blank ends an
// attribute unless an "=" or the value is still to come.
void XMLParser::TextTokenizer::OnBlankInStartTag(int ch)
{
    if (!inAttributes) {
        inAttributes = true;
        afterEquals = false;
    } else if (!afterEquals && ch != '=') {
        CompleteAttribute();
        afterEquals = false;
    } else if (afterEquals && (!attrValue.empty() || quoteJustClosed)) {
        CompleteAttribute();
        afterEquals = false;
    }
}

XMLParser::TextTokenizer::Step XMLParser::TextTokenizer::Fail(const char* text)
{
    Detach();
    parser.Fail(text);
    return Step::Failed;
}

void XMLParser::TextTokenizer::AddAttribute()
{
    if (attrHasAmpersand) {
        DecodeEntitiesIn(attrName);
        DecodeEntitiesIn(attrValue);
    }
    // In tag order; NextTextElement settles the order once the element is complete.
    element.attributes.Append([this](std::string& nameOut, std::string& valueOut) {
        nameOut.assign(attrName);
        valueOut.assign(attrValue);
    });
}

void XMLParser::TextTokenizer::CompleteAttribute()
{
    AddAttribute();
    attrName.clear();
    attrValue.clear();
    lastName.clear();
    attrHasAmpersand = false;
}

bool XMLParser::NextTextElement(XMLElement& element)
{
    bool result = false;
    if (syntheticEndArmed && TakeSyntheticEnd(element, result))
        return result;
    for (;;) {
        TextTokenizer tokenizer(*this, element);
        switch (tokenizer.Read()) {
        case TextTokenizer::Outcome::Element:
            element.attributes.Settle();
            return true;
        case TextTokenizer::Outcome::Comment:
            continue;
        case TextTokenizer::Outcome::Stop:
            return false;
        }
    }
}

}  // namespace Vorn
