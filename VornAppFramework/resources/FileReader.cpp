#include "VornAppFramework/resources/FileReader.h"

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"

#include <algorithm>
#include <cstring>

namespace Vorn {

namespace {

// Large enough that the file layer is called rarely, small enough for the many short files.
constexpr size_t BlockSize = 64 * 1024;
constexpr int ReplacementCharacter = 0xFFFD;

}  // namespace

FileReader::~FileReader()
{
    FileReader::Close();
}

void FileReader::Reset()
{
    lineNumber = 1;
    badEncoding = false;
}

void FileReader::Close()
{
    pushBack.clear();
    ++pushGeneration;
    CloseFile();
}

void FileReader::CloseFile()
{
    if (file != nullptr)
        PakClose(file);
    file = nullptr;
    textMode = false;
    bufferPos = 0;
    bufferEnd = 0;
}

bool FileReader::OpenFile(const std::string& path)
{
    Close();
    fileName = path;
    Reset();
    decoder = Decoder::Bytes;

    file = PakOpen(path, "r");
    if (file == nullptr)
        return false;
    textMode = true;

    int marks[3];
    for (int& mark : marks)
        mark = NextByte();

    if (marks[0] == 0xEF && marks[1] == 0xBB && marks[2] == 0xBF) {
        decoder = Decoder::Utf8;
        return true;
    }
    const bool littleEndian = marks[0] == 0xFF && marks[1] == 0xFE;
    const bool bigEndian = marks[0] == 0xFE && marks[1] == 0xFF;
    if (littleEndian || bigEndian) {
        // UTF-16 is read in binary mode: its 0x0D bytes are halves of characters, not line ends.
        CloseFile();
        file = PakOpen(path, "rb");
        if (file == nullptr)
            return false;
        NextByte();
        NextByte();
        decoder = littleEndian ? Decoder::Utf16LE : Decoder::Utf16BE;
        return true;
    }
    for (int i = 2; i >= 0; --i) {
        if (marks[i] >= 0)
            pushBack.push_back(static_cast<uint16_t>(marks[i]));
    }
    return true;
}

bool FileReader::Refill()
{
    if (file == nullptr)
        return false;
    if (buffer.size() != BlockSize)
        buffer.resize(BlockSize);
    bufferPos = 0;
    bufferEnd = 0;
    // A block of nothing but carriage returns leaves nothing in text mode, so read on.
    while (bufferEnd == 0) {
        const int32_t read = PakRead(buffer.data(), 1, static_cast<int32_t>(BlockSize), file);
        if (read <= 0)
            return false;
        size_t count = static_cast<size_t>(read);
        if (textMode && std::memchr(buffer.data(), '\r', count) != nullptr) {
            // The file layer's text mode drops every carriage return from byte reads.
            uint8_t* begin = buffer.data();
            count = static_cast<size_t>(std::remove(begin, begin + count, uint8_t{'\r'}) - begin);
        }
        bufferEnd = count;
    }
    return true;
}

int FileReader::DecodeNext()
{
    if (file == nullptr)
        return -1;
    switch (decoder) {
    case Decoder::Bytes:
        return NextByte();
    case Decoder::Utf8:
        return DecodeUtf8();
    case Decoder::Utf16LE:
    case Decoder::Utf16BE: {
        const int first = NextByte();
        if (first < 0)
            return -1;
        const int second = NextByte();
        if (second < 0)
            return -1;
        return decoder == Decoder::Utf16LE ? (first | (second << 8)) : ((first << 8) | second);
    }
    }
    return -1;
}

// UTF-8 including the older five-byte form. Malformed input sets the encoding error and gives
// -1; the bytes consumed so far stay consumed, so the next call decodes what follows.
int FileReader::DecodeUtf8()
{
    const int lead = NextByte();
    if (lead < 0)
        return -1;
    if (lead < 0x80)
        return lead;

    int length = 0;
    int value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        length = 5;
        value = lead & 0x03;
    } else {
        // A continuation byte as lead, or 1111110x, FE, FF.
        badEncoding = true;
        return -1;
    }

    int firstContinuation = 0;
    for (int i = 1; i < length; ++i) {
        const int next = NextByte();
        if (next < 0 || (next & 0xC0) != 0x80) {
            badEncoding = true;
            return -1;
        }
        if (i == 1)
            firstContinuation = next;
        value = (value << 6) | (next & 0x3F);
    }

    const bool leadPayloadZero = (lead & (0x7F >> length)) == 0;
    bool overlong = false;
    switch (length) {
    case 2:
        overlong = lead == 0xC0 || lead == 0xC1;
        break;
    case 3:
        overlong = leadPayloadZero && (firstContinuation & 0x20) == 0;
        break;
    case 4:
        overlong = leadPayloadZero && (firstContinuation & 0x30) == 0;
        break;
    default:
        overlong = leadPayloadZero && (firstContinuation & 0x38) == 0;
        break;
    }
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) {
        badEncoding = true;
        return -1;
    }
    // Characters are 16-bit units everywhere after the reader; one that does not fit is shown
    // as the replacement character rather than as an unrelated character of its low bits.
    if (value > 0xFFFF)
        return ReplacementCharacter;
    return value;
}

void FileReader::PutBackChar(int ch)
{
    pushBack.push_back(static_cast<uint16_t>(ch));
    ++pushGeneration;
}

void FileReader::PutBackString(const DualString& text)
{
    PutBackBytes(text.Bytes(), text.IsWide());
}

void FileReader::PutBackBytes(const std::string& bytes, bool wide)
{
    ++pushGeneration;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!wide) {
        for (size_t i = bytes.size(); i > 0; --i)
            pushBack.push_back(data[i - 1]);
        return;
    }
    for (size_t i = bytes.size() / 2; i > 0; --i) {
        const size_t at = (i - 1) * 2;
        pushBack.push_back(static_cast<uint16_t>(data[at] | (data[at + 1] << 8)));
    }
}

void FileReader::SetStringSource(const DualString& text)
{
    Close();
    Reset();
    fileName.clear();
    decoder = Decoder::Bytes;
    PutBackString(text);
}

}  // namespace Vorn
