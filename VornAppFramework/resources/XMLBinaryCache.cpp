#include "VornAppFramework/resources/XMLBinaryCache.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/DataWriter.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace Vorn {

namespace {

constexpr int TypeBits = 0x07;
constexpr int HasValueBit = 0x08;
constexpr int HasAttributesBit = 0x10;

// Copies length bytes without a library call: the names and values of records are short.
void CopyBytes(char* to, const uint8_t* from, size_t length)
{
    // Two overlapping fixed-size copies cover every length of a size class.
    if (length >= 8 && length <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + length - 4, from + length - 4, 4);
    } else if (length > 0 && length < 4) {
        to[0] = static_cast<char>(from[0]);
        to[length / 2] = static_cast<char>(from[length / 2]);
        to[length - 1] = static_cast<char>(from[length - 1]);
    } else if (length > 16) {
        std::memcpy(to, from, length);
    }
}

// Gives a string a new length for Overwrite: within its capacity by a few bytes pushed (calls the
// compiler inlines), else through the library's general resize.
void SetLength(std::string& text, size_t length)
{
    constexpr size_t MaxPushed = 4;
    const size_t old = text.size();
    if (length < old) {
        text.erase(length);
    } else if (length <= old + MaxPushed && length <= text.capacity()) {
        for (size_t i = old; i < length; ++i)
            text.push_back('\0');
    } else {
        text.resize(length);
    }
}

// Copies bytes over a string's old text. Record after record the strings are short, keep their
// storage and mostly their length, so this usually costs one small copy, where assign would go
// through the library's general replace every time.
inline void Overwrite(std::string& to, const uint8_t* from, size_t length)
{
    if (to.size() != length)
        SetLength(to, length);
    CopyBytes(to.data(), from, length);
}

DataReader& ReaderOf(DataSync& sync)
{
    DataReader* reader = sync.GetReader();
    if (reader == nullptr)
        throw KelException("BinXML: the serialiser is not reading");
    return *reader;
}

// One record's bytes, read field by field from the reader's block with the reader's own error.
class RecordCursor {
public:
    RecordCursor(DataReader& source, const uint8_t* block)
        : reader(source)
        , left(static_cast<size_t>(source.GetBytesLeft()))
        , start(block + source.GetPosition())
        , at(start)
    {
    }

    const uint8_t* Take(size_t count)
    {
        if (count > left)
            throw KelException("DataReader: attempt to read past end.");
        const uint8_t* bytes = at;
        at += count;
        left -= count;
        return bytes;
    }
    uint8_t Byte() { return *Take(1); }
    uint16_t Short()
    {
        const uint8_t* bytes = Take(2);
        return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    }
    int32_t Long()
    {
        const uint8_t* bytes = Take(4);
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                    (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    }
    // A narrow string of the format: uint16 length, then the bytes.
    void Narrow(std::string& out)
    {
        const uint16_t length = Short();
        Overwrite(out, Take(length), length);
    }
    // A value of the format into a record's text: narrow (uint16 length, bytes) or wide (0xFFFF,
    // uint16 unit count, units). Sets span to where the text lies in the block.
    void Value(DualString& out, XMLBinaryReadState::Span& span)
    {
        const uint16_t length = Short();
        if (length != 0xFFFF) {
            span = {Take(length), length, false};
            Overwrite(out.NarrowInPlace(), span.bytes, length);
        } else {
            const uint16_t units = Short();
            span = {Take(size_t{units} * 2), units * 2u, true};
            out = DualString(span.bytes, static_cast<int>(span.length), true);
        }
    }
    // Moves the reader past what was read.
    void Commit() { reader.Skip(static_cast<int>(at - start)); }

private:
    DataReader& reader;
    size_t left = 0;
    const uint8_t* start = nullptr;
    const uint8_t* at = nullptr;
};

// Readers tell sections apart by their end's name (a conditional section's end, say), which the
// format does not store: an end element gets the name of the start it closes.
void PushStartName(XMLBinaryReadState& state, const XMLBinaryReadState::Span& name)
{
    if (state.depth == state.openNames.size())
        state.openNames.push_back(name);
    else
        state.openNames[state.depth] = name;
    ++state.depth;
}

void TakeEndName(XMLBinaryReadState& state, XMLElement& element)
{
    if (state.depth == 0) {
        element.value.Clear();
        return;
    }
    const XMLBinaryReadState::Span& name = state.openNames[--state.depth];
    if (name.wide)
        element.value = DualString(name.bytes, static_cast<int>(name.length), true);
    else
        Overwrite(element.value.NarrowInPlace(), name.bytes, name.length);
}

}  // namespace

bool ReadXMLBinaryRecord(DataSync& sync, XMLElement& element, XMLBinaryReadState& state)
{
    DataReader& reader = ReaderOf(sync);
    if (reader.GetBytesLeft() <= 0) {
        element.Clear();
        return false;
    }
    if (state.reader != &reader) {
        // The block's start, so that each record finds its bytes without a call.
        state.reader = &reader;
        state.block = reader.Skip(0) - reader.GetPosition();
        state.depth = 0;
    }
    // Every field of the element is set below, over what the last record left, so that its
    // strings can be overwritten in place; a failed record leaves the element cleared.
    XMLBinaryReadState::Span name;
    try {
        RecordCursor record(reader, state.block);
        const int header = record.Byte();
        element.type = header & TypeBits;
        element.attributes.clear();
        if (element.type == XMLElement::TypeEnd) {
            record.Commit();
            TakeEndName(state, element);
            return true;
        }
        if ((header & HasValueBit) != 0)
            record.Value(element.value, name);
        else
            element.value.Clear();
        if ((header & HasAttributesBit) != 0) {
            // Each pair takes at least four bytes, so a hostile count ends in a read past the end.
            const int32_t count = record.Long();
            for (int32_t i = 0; i < count; ++i) {
                element.attributes.Append([&record](std::string& attributeName, std::string& value) {
                    record.Narrow(attributeName);
                    record.Narrow(value);
                });
            }
            element.attributes.Settle();
        }
        record.Commit();
    } catch (...) {
        element.Clear();
        throw;
    }
    if (element.type == XMLElement::TypeStart)
        PushStartName(state, name);
    return true;
}

bool ReadXMLBinaryRecordPlain(DataSync& sync, XMLElement& element, std::vector<DualString>& openNames)
{
    element.Clear();
    if (ReaderOf(sync).GetBytesLeft() <= 0)
        return false;
    int type = 0;
    bool hasValue = false;
    bool hasAttributes = false;
    sync.SyncBits(type, 3);
    sync.SyncBool(hasValue);
    sync.SyncBool(hasAttributes);
    sync.FlushBits();
    element.type = type;
    if (type == XMLElement::TypeEnd) {
        if (!openNames.empty()) {
            element.value = openNames.back();
            openNames.pop_back();
        }
        return true;
    }
    if (hasValue)
        sync.SyncString(element.value);
    if (hasAttributes) {
        std::map<std::string, std::string> attributes;
        sync.SyncStringMap(attributes);
        for (const auto& [name, value] : attributes)
            element.attributes.Set(name, value);
    }
    if (type == XMLElement::TypeStart)
        openNames.push_back(element.value);
    return true;
}

void WriteXMLBinaryRecord(DataSync& sync, const XMLElement& element)
{
    DataWriter* writer = sync.GetWriter();
    if (writer == nullptr)
        throw KelException("BinXML: the serialiser is not writing");
    if (element.type == XMLElement::TypeComment)
        return;
    if (element.type < XMLElement::TypeStart || element.type > XMLElement::TypeComment)
        throw KelException(FormatString("BinXML: element type %d cannot be stored", element.type));
    if (element.type == XMLElement::TypeEnd) {
        writer->WriteByte(static_cast<uint8_t>(XMLElement::TypeEnd));
        return;
    }
    const bool hasValue = !element.value.Empty();
    const bool hasAttributes = !element.attributes.empty();
    if (element.attributes.size() > static_cast<size_t>(INT32_MAX))
        throw KelException("BinXML: too many attributes");
    // Checked before the header byte goes out, so a record is written whole or not at all.
    const int valueLimit = element.value.IsWide() ? 0xFFFF : 0xFFFE;
    if (element.value.Length() > valueLimit)
        throw KelException(FormatString("BinXML: a value of %d characters is too long", element.value.Length()));
    for (const auto& [name, attributeValue] : element.attributes) {
        if (name.size() >= 0xFFFF || attributeValue.size() >= 0xFFFF)
            throw KelException(FormatString("BinXML: attribute '%.40s' is too long", name.c_str()));
    }
    writer->WriteByte(static_cast<uint8_t>(element.type | (hasValue ? HasValueBit : 0) | (hasAttributes ? HasAttributesBit : 0)));
    if (hasValue)
        writer->WriteString(element.value);
    if (hasAttributes) {
        writer->WriteLong(static_cast<int32_t>(element.attributes.size()));
        for (const auto& [name, attributeValue] : element.attributes) {
            writer->WriteStdString(name);
            writer->WriteStdString(attributeValue);
        }
    }
}

bool WriteXMLBinaryCache(XMLParser& parser, std::vector<uint8_t>& out, std::string& error)
{
    DataSync sync;
    sync.InitWrite(64 * 1024);
    XMLElement element;
    try {
        (void)sync.SyncVersion(XMLBinaryCacheVersion, XMLBinaryCacheVersion, XMLBinaryCacheVersion);
        while (parser.NextElement(element))
            WriteXMLBinaryRecord(sync, element);
    } catch (const KelException& exception) {
        error = FormatStringNarrow("%s (%s:%d)", exception.what(), parser.GetFileName().c_str(), parser.GetLineNumber());
        return false;
    }
    if (parser.HasFailed()) {
        error = FormatStringNarrow("%s (%s:%d)", parser.GetErrorText().ToNarrowString().c_str(), parser.GetFileName().c_str(),
                                   parser.GetLineNumber());
        return false;
    }
    const uint8_t* data = sync.GetDataPtr();
    out.assign(data, data + sync.GetDataLen());
    return true;
}

bool WriteXMLBinaryCache(const std::string& xmlPath, std::vector<uint8_t>& out, std::string& error, bool keepBlankRuns)
{
    XMLParser parser;
    parser.SetKeepBlankRuns(keepBlankRuns);
    if (!parser.OpenFile(xmlPath, false)) {
        error = parser.GetErrorText().ToNarrowString();
        return false;
    }
    return WriteXMLBinaryCache(parser, out, error);
}

}  // namespace Vorn
