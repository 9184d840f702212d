#include "VornAppFramework/resources/XMLParser.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"
#include "VornAppFramework/resources/XMLElement.h"

#include <array>
#include <cstring>
#include <new>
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

DualString UnitsToDualString(const std::u16string& units)
{
    DualString text;
    for (char16_t unit : units)
        text.AppendChar(unit);
    return text;
}

// Takes the whole of an open file into a reading serialiser; an owned memory block is handed
// over without a copy.
bool ReadOpenFileToDataSync(PFILE& file, DataSync& sync)
{
    MemFile* memFile = file.AsMemFile();
    if (memFile != nullptr && memFile->OwnsData()) {
        const int32_t size = memFile->GetSize();
        std::unique_ptr<uint8_t[]> block = memFile->TakeOwnedData();
        sync.InitReadBytes(block.release(), size, true);
        return true;
    }
    if (file.Seek(0, 2) != 0)
        return false;
    const int32_t size = file.Tell();
    if (size < 0 || file.Seek(0, 0) != 0)
        return false;
    const auto byteCount = static_cast<size_t>(size);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[byteCount]);
    if (block == nullptr)
        return false;
    if (size > 0 && file.Read(block.get(), 1, size) != size)
        return false;
    sync.InitReadBytes(block.release(), size, true);
    return true;
}

}  // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    XMLParser::Close();
}

void XMLParser::Reset()
{
    FileReader::Reset();
    errorText.Clear();
    failed = false;
    openPath.clear();
}

void XMLParser::Close()
{
    FileReader::Close();
    binaryReader.reset();
    binaryState.depth = 0;
}

void XMLParser::Fail(const DualString& text)
{
    failed = true;
    errorText = text;
}

DualString XMLParser::GetOpenPath() const
{
    return UnitsToDualString(openPath);
}

bool XMLParser::OpenFile(const std::string& path, bool preferBinary)
{
    const std::string cachePath = path + ".bin";
    if (preferBinary) {
        // Inside the pak the cache wins and the text is not looked at.
        if (PakInterface* pak = GetPakInterface()) {
            std::unique_ptr<PFILE> cache = pak->FOpen(cachePath, "rb", true);
            if (cache != nullptr) {
                Close();
                SetFileName(cachePath);
                Reset();
                return OpenBinaryCache(cachePath, cache.get());
            }
        }
    }
    if (FileReader::OpenFile(path))
        return true;
    if (preferBinary && FileExists(cachePath))
        return OpenBinaryCache(cachePath, nullptr);
    Fail(DualString("Unable to open file ") + DualString(path));
    return false;
}

bool XMLParser::OpenBinaryCache(const std::string& cachePath, PFILE* openCache)
{
    binaryState.depth = 0;
    binaryReader = std::make_unique<DataSync>();
    const bool read = openCache != nullptr ? ReadOpenFileToDataSync(*openCache, *binaryReader)
                                           : ReadFileToDataSync(cachePath, *binaryReader);
    if (!read) {
        binaryReader.reset();
        Fail(DualString("Unable to open file ") + DualString(cachePath));
        return false;
    }
    bool valid = false;
    try {
        valid = binaryReader->SyncVersion(XMLBinaryCacheVersion, XMLBinaryCacheVersion, XMLBinaryCacheVersion);
    } catch (const KelException&) {
        valid = false;
    }
    if (!valid) {
        binaryReader.reset();
        Fail(DualString("Invalid bin xml file ") + DualString(cachePath));
        return false;
    }
    SetFileName(cachePath);
    return true;
}

bool XMLParser::NextElement(XMLElement& element)
{
    if (binaryReader != nullptr)
        return NextBinaryElement(element);
    return NextTextElement(element);
}

bool XMLParser::NextBinaryElement(XMLElement& element)
{
    try {
        return ReadXMLBinaryRecord(*binaryReader, element, binaryState);
    } catch (const KelException& error) {
        Fail(DualString("BinXML error: ") + error.message);
        return false;
    }
}

bool XMLParser::CloseEndElement(const std::string& nameBytes, bool nameWide)
{
    if (openPath.empty()) {
        Fail("Unexpected End");
        return false;
    }
    const size_t slash = openPath.rfind(u'/');
    const size_t componentStart = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t componentLength = openPath.size() - componentStart;
    const size_t nameLength = nameWide ? nameBytes.size() / 2 : nameBytes.size();
    bool same = componentLength == nameLength;
    for (size_t i = 0; i < nameLength && same; ++i) {
        const int ch = nameWide ? (static_cast<unsigned char>(nameBytes[2 * i]) | (static_cast<unsigned char>(nameBytes[2 * i + 1]) << 8))
                                : static_cast<unsigned char>(nameBytes[i]);
        same = openPath[componentStart + i] == ch;
    }
    if (!same) {
        DualString message("End '");
        message.Append(DualString(nameBytes.data(), static_cast<int>(nameBytes.size()), nameWide));
        message.Append("' Doesn't Match Start '");
        message.Append(UnitsToDualString(openPath.substr(componentStart)));
        message.Append("'");
        Fail(message);
        return false;
    }
    openPath.resize(slash == std::u16string::npos ? 0 : slash);
    return true;
}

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

// One element by the dialect's character rules, applied one character at a time. Two things make
// it fast without changing a result: while nothing waits on the push-back stack, characters come
// from the reader's block through a local cursor (the reader learns the new position and line
// count before anything else reads or pushes back), and where a run of characters would only be
// appended to one string, the run is copied at once.
bool XMLParser::NextTextElement(XMLElement& element)
{
    const Decoder decoding = CurrentDecoder();
    const bool byteLike = decoding == Decoder::Bytes || decoding == Decoder::Utf8;
    const bool utf8 = decoding == Decoder::Utf8;
    const ByteClassTable& classes = utf8 ? Utf8ByteClasses : PlainByteClasses;

    const uint8_t* base = nullptr;
    const uint8_t* cursor = nullptr;
    const uint8_t* limit = nullptr;
    int lineFeeds = 0;
    auto attach = [&] {
        if (byteLike && PushBackSize() == 0) {
            base = BlockData();
            cursor = base + BlockPos();
            limit = base + BlockEnd();
        } else {
            cursor = nullptr;
            limit = nullptr;
        }
    };
    auto detach = [&] {
        if (cursor != nullptr)
            AdvanceBlock(static_cast<size_t>(cursor - base), lineFeeds);
        lineFeeds = 0;
        cursor = nullptr;
        limit = nullptr;
    };

    bool result = false;
    if (syntheticEndArmed && TakeSyntheticEnd(element, result))
        return result;

    for (;;) {
        element.Clear();
        int type = XMLElement::TypeNone;
        TextBuilder value(scratchValue);
        bool insideQuotes = false;
        bool blankPending = false;
        int blankRun = 0;
        bool inAttributes = false;
        bool afterEquals = false;
        bool quoteJustClosed = false;
        std::string& attrName = scratchAttrName;
        std::string& attrValue = scratchAttrValue;
        std::string& lastName = scratchLastName;
        attrName.clear();
        attrValue.clear();
        lastName.clear();
        bool attrHasAmpersand = false;

        auto addAttribute = [&]() {
            if (attrHasAmpersand) {
                DecodeEntitiesIn(attrName);
                DecodeEntitiesIn(attrValue);
            }
            element.StoreAttribute(attrName, attrValue);
        };
        auto completeAttribute = [&]() {
            addAttribute();
            attrName.clear();
            attrValue.clear();
            lastName.clear();
            attrHasAmpersand = false;
        };

        attach();
        bool finished = false;
        while (!finished) {
            if (cursor < limit && !blankPending) {
                const uint8_t* start = cursor;
                if (type == XMLElement::TypeText) {
                    if (!value.IsWide()) {
                        for (;;) {
                            // Plain characters with the spaces that stay as they are.
                            start = cursor;
                            cursor = SkipVerbatimText(cursor, limit, classes, !utf8, keepBlankRuns);
                            while (cursor > start && cursor[-1] == ' ')
                                --cursor;
                            value.AppendRun(start, static_cast<size_t>(cursor - start));
                            if (cursor < limit && *cursor == '<') {
                                // The text ends before the next tag, which stays unread.
                                finished = true;
                                break;
                            }
                            if (cursor == limit || (classes[*cursor] & BlankRun) == 0)
                                break;
                            // White space: one space before the next plain character (as many
                            // as the run has when blank runs are kept and it is all spaces),
                            // nothing before the next tag.
                            const uint8_t* blanks = cursor;
                            bool allSpaces = true;
                            while (cursor < limit && (classes[*cursor] & BlankRun) != 0) {
                                allSpaces &= *cursor == ' ';
                                lineFeeds += *cursor == '\n';
                                ++cursor;
                            }
                            const auto runLength = static_cast<int>(cursor - blanks);
                            if (cursor < limit && *cursor == '<') {
                                finished = true;
                                break;
                            }
                            if (cursor < limit && (classes[*cursor] & TextRun) != 0) {
                                value.Append(' ');
                                if (keepBlankRuns && allSpaces) {
                                    for (int i = 1; i < runLength; ++i)
                                        value.Append(' ');
                                }
                                continue;
                            }
                            // Whatever follows goes through the rules with the blank pending.
                            blankPending = true;
                            blankRun = keepBlankRuns ? (allSpaces ? runLength : 0) : (*blanks == ' ' ? 1 : 0);
                            break;
                        }
                        if (finished)
                            continue;
                    }
                } else if (type == XMLElement::TypeNone) {
                    while (cursor < limit && (classes[*cursor] & BlankRun) != 0) {
                        lineFeeds += *cursor == '\n';
                        ++cursor;
                    }
                } else if (type == XMLElement::TypeStart && inAttributes) {
                    const uint8_t runClass = insideQuotes ? QuotedRun : NameRun;
                    while (cursor < limit && (classes[*cursor] & runClass) != 0)
                        ++cursor;
                    (afterEquals ? attrValue : attrName).append(reinterpret_cast<const char*>(start), static_cast<size_t>(cursor - start));
                    // The common shape name="value": separator, quotes and value in one step.
                    if (!insideQuotes && !afterEquals && limit - cursor >= 2 && cursor[0] == '=' && cursor[1] == '"') {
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
                            insideQuotes = false;
                            quoteJustClosed = true;
                            if (!attrName.empty()) {
                                completeAttribute();
                                inAttributes = false;
                            }
                        }
                    }
                } else if (type == XMLElement::TypeStart || type == XMLElement::TypeEnd) {
                    if (!value.IsWide()) {
                        const uint8_t runClass = insideQuotes ? QuotedRun : NameRun;
                        while (cursor < limit && (classes[*cursor] & runClass) != 0)
                            ++cursor;
                        value.AppendRun(start, static_cast<size_t>(cursor - start));
                    }
                } else if (!value.IsWide()) {
                    // Comment or instruction: everything up to the next ">" belongs to it.
                    while (cursor < limit && (classes[*cursor] & CommentRun) != 0)
                        ++cursor;
                    value.AppendRun(start, static_cast<size_t>(cursor - start));
                }
            }

            int ch;
            bool fromBlock = false;
            if (cursor < limit && (!utf8 || *cursor < 0x80)) {
                ch = *cursor++;
                lineFeeds += ch == '\n';
                fromBlock = true;
            } else {
                detach();
                ch = GetChar();
                attach();
            }

            if (ch < 0) {
                detach();
                if (HasBadEncoding())
                    Fail("Illegal Character");
                if (type != XMLElement::TypeNone)
                    Fail("Unexpected End of File");
                return false;
            }

            if (type == XMLElement::TypeComment) {
                value.Append(ch);
                const size_t length = value.Length();
                if (ch == '>' && length >= 3 && value.CharAt(length - 2) == '-' && value.CharAt(length - 3) == '-') {
                    value.DropLast(3);
                    finished = true;
                }
                continue;
            }
            if (type == XMLElement::TypeInstruction) {
                value.Append(ch);
                const size_t length = value.Length();
                if (ch == '>' && length >= 2 && value.CharAt(length - 2) == '?') {
                    value.DropLast(2);
                    finished = true;
                }
                continue;
            }

            if (ch == '"') {
                insideQuotes = !insideQuotes;
                if (!insideQuotes) {
                    quoteJustClosed = true;
                    if (!attrName.empty()) {
                        completeAttribute();
                        inAttributes = false;
                    }
                }
                if (type != XMLElement::TypeNone && type != XMLElement::TypeText)
                    continue;
            } else if (!insideQuotes || type == XMLElement::TypeText) {
                if (ch == '<') {
                    if (type == XMLElement::TypeText) {
                        // The text ends before the next tag.
                        if (fromBlock) {
                            --cursor;
                        } else {
                            detach();
                            PutBackChar('<');
                        }
                        finished = true;
                    } else if (type == XMLElement::TypeNone) {
                        type = XMLElement::TypeStart;
                    } else {
                        detach();
                        Fail("Unexpected '<'");
                        return false;
                    }
                    continue;
                }
                if (ch == '>') {
                    if (type == XMLElement::TypeStart) {
                        bool selfClosing = false;
                        if (attrName == "/") {
                            selfClosing = true;
                        } else {
                            if (!attrName.empty()) {
                                addAttribute();
                                lastName.assign(attrName);
                                attrName.clear();
                                attrValue.clear();
                            }
                            if (lastName.empty()) {
                                if (value.EndsWith('/')) {
                                    value.DropLast(1);
                                    selfClosing = true;
                                }
                            } else {
                                auto last = element.attributes.find(lastName);
                                if (last != element.attributes.end() && !last->second.empty() && last->second.back() == '/') {
                                    last->second.pop_back();
                                    selfClosing = true;
                                }
                            }
                        }
                        const size_t nameLength = value.Length();
                        if (selfClosing) {
                            // The next call then reads the matching end element.
                            detach();
                            PushSyntheticEnd(value.Bytes(), value.IsWide());
                            attrName.clear();
                        }
                        if (!openPath.empty())
                            openPath.push_back(u'/');
                        for (size_t i = 0; i < nameLength; ++i)
                            openPath.push_back(static_cast<char16_t>(value.CharAt(i)));
                        finished = true;
                    } else if (type == XMLElement::TypeEnd) {
                        if (!CloseEndElement(value.Bytes(), value.IsWide())) {
                            detach();
                            return false;
                        }
                        finished = true;
                    } else {
                        detach();
                        Fail("Unexpected '>'");
                        return false;
                    }
                    continue;
                }
                if (ch == '/' && type == XMLElement::TypeStart && value.Empty()) {
                    type = XMLElement::TypeEnd;
                    continue;
                }
                if (ch == '?' && type == XMLElement::TypeStart && value.Empty()) {
                    type = XMLElement::TypeInstruction;
                    continue;
                }
                if (IsWhiteSpace(ch)) {
                    if (!value.Empty()) {
                        if (!blankPending) {
                            blankPending = true;
                            if (ch == ' ')
                                blankRun = 1;
                        } else if (blankRun > 0 && keepBlankRuns) {
                            blankRun = ch == ' ' ? blankRun + 1 : 0;
                        }
                        if (type == XMLElement::TypeStart && value.Length() == 3 && value.Equals("!--"))
                            type = XMLElement::TypeComment;
                    }
                    continue;
                }
                if (ch <= 32) {
                    detach();
                    Fail("Illegal Character");
                    return false;
                }
            }

            // An ordinary character.
            if (type == XMLElement::TypeNone)
                type = XMLElement::TypeText;
            if (type == XMLElement::TypeStart) {
                if (blankPending) {
                    if (!inAttributes) {
                        inAttributes = true;
                        afterEquals = false;
                    } else if (!afterEquals && ch != '=') {
                        completeAttribute();
                        afterEquals = false;
                    } else if (afterEquals && (!attrValue.empty() || quoteJustClosed)) {
                        completeAttribute();
                        afterEquals = false;
                    }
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
            } else {
                if (blankPending) {
                    value.Append(' ');
                    if (type == XMLElement::TypeText && keepBlankRuns) {
                        for (int i = 1; i < blankRun; ++i)
                            value.Append(' ');
                    }
                }
                blankPending = false;
                blankRun = 0;
                value.Append(ch);
            }
        }

        detach();
        if (!attrName.empty())
            completeAttribute();
        if (type == XMLElement::TypeComment)
            continue;
        element.type = type;
        if (value.HasAmpersand())
            value.DecodeEntities();
        value.MoveTo(element.value);
        return true;
    }
}

}  // namespace Vorn
