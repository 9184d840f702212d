#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class DataReader;
class DataSync;
class XMLElement;
class XMLParser;

// The binary cache of an XML file (the file's path followed by ".bin"): the parsed element
// sequence. Layout, little-endian: int32 version 1, then one record per element up to the end of
// the data. A record starts with one byte: type in bits 0-2 (1 start, 2 end, 3 text,
// 4 instruction, 5 comment), bit 3 "has value", bit 4 "has attributes", bits 5-7 zero. Unless the
// type is 2 (end, always a single byte), the value follows when flagged (uint16 length and
// bytes, or 0xFFFF, uint16 unit count and UTF-16LE units), then the attributes when flagged
// (int32 count, then that many name and value pairs of uint16 length and bytes).

constexpr int XMLBinaryCacheVersion = 1;

// What the cache reader carries from record to record. The format stores no name for an end
// element: where the names of the open start elements lie in the block is kept, so that an end
// element gets the name of the one it closes, as it has from the text (an end with nothing open
// gets an empty name). Nothing is checked. Start each document with a fresh state; a state
// belongs to one reader and its block, which must outlive the reading.
struct XMLBinaryReadState {
    // Text of the block: a narrow name's bytes, or a wide one's UTF-16LE units.
    struct Span {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        bool wide = false;
    };

    // Entries from depth on are spare.
    std::vector<Span> openNames;
    size_t depth = 0;
    const DataReader* reader = nullptr;
    const uint8_t* block = nullptr;
};

// Reads one record into element (cleared first; strict and attrSuffix stay). False at the end of
// the data. Throws KelException for a truncated or malformed record, which leaves the reader and
// the state where they were and the element cleared. Reads the record's bytes in place and
// overwrites the element's strings without building anything in between.
bool ReadXMLBinaryRecord(DataSync& reader, XMLElement& element, XMLBinaryReadState& state);
// The same, field by field through the serialiser's own calls (packed bits, strings, the string
// map), with the open start elements' names in openNames: the plain reading that the one above
// must match. After a throw the reader may have moved into the record.
bool ReadXMLBinaryRecordPlain(DataSync& reader, XMLElement& element, std::vector<DualString>& openNames);
// Appends one element's record; comments are skipped. Throws KelException for a value or an
// attribute too long for the format (65,535 bytes or more).
void WriteXMLBinaryRecord(DataSync& writer, const XMLElement& element);

// Parses the XML text file at xmlPath (read through PakOpen) and writes its cache into out.
// keepBlankRuns must match how the program reads that file (the string table and the story keep
// runs of blanks in text). False with a message in error (which names the file and line) when the
// file cannot be read or does not parse; out is then left unchanged.
bool WriteXMLBinaryCache(const std::string& xmlPath, std::vector<uint8_t>& out, std::string& error,
                         bool keepBlankRuns = false);
// The same from a parser already opened on its text (a file or a string source).
bool WriteXMLBinaryCache(XMLParser& parser, std::vector<uint8_t>& out, std::string& error);

}  // namespace Vorn
