#include "VornAppFramework/resources/XMLBinaryCache.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/DataWriter.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <utility>

namespace Vorn {

namespace {

constexpr int TypeBits = 0x07;
constexpr int HasValueBit = 0x08;
constexpr int HasAttributesBit = 0x10;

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
    explicit RecordCursor(DataReader& source)
        : reader(source)
        , left(static_cast<size_t>(source.GetBytesLeft()))
        , start(source.Skip(0))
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
        out.assign(reinterpret_cast<const char*>(Take(length)), length);
    }
    // Moves the reader past what was read.
    void Commit() { reader.Skip(static_cast<int>(at - start)); }

private:
    DataReader& reader;
    size_t left = 0;
    const uint8_t* start = nullptr;
    const uint8_t* at = nullptr;
};

// Copies text into a record's value, reusing the value's storage when it is narrow.
void CopyValue(const DualString& from, DualString& to)
{
    if (from.IsWide())
        to = from;
    else
        to.NarrowInPlace().assign(from.Bytes());
}

}  // namespace

bool ReadXMLBinaryRecord(DataSync& sync, XMLElement& element, XMLBinaryReadState& state)
{
    element.Clear();
    DataReader& reader = ReaderOf(sync);
    if (reader.GetBytesLeft() <= 0)
        return false;
    RecordCursor record(reader);
    const int header = record.Byte();
    element.type = header & TypeBits;
    if (element.type == XMLElement::TypeEnd) {
        // Readers tell sections apart by their end's name (a conditional section's end, say).
        if (state.depth > 0)
            CopyValue(state.openNames[--state.depth], element.value);
        record.Commit();
        return true;
    }
    if ((header & HasValueBit) != 0) {
        const uint16_t length = record.Short();
        if (length != 0xFFFF) {
            element.value.NarrowInPlace().assign(reinterpret_cast<const char*>(record.Take(length)), length);
        } else {
            const uint16_t units = record.Short();
            element.value = DualString(record.Take(size_t{units} * 2), units * 2, true);
        }
    }
    if (element.type == XMLElement::TypeStart) {
        if (state.depth == state.openNames.size())
            state.openNames.emplace_back();
        CopyValue(element.value, state.openNames[state.depth++]);
    }
    if ((header & HasAttributesBit) != 0) {
        // Each pair takes at least four bytes, so a hostile count ends in a read past the end.
        const int32_t count = record.Long();
        for (int32_t i = 0; i < count; ++i) {
            element.FillAttribute([&record](std::string& name, std::string& value) {
                record.Narrow(name);
                record.Narrow(value);
            });
        }
    }
    record.Commit();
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
