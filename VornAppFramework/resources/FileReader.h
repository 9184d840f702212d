#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class PFILE;

// Turns a text file (through PakOpen, so pak entries and loose files alike) or a text in memory
// into a stream of 16-bit character codes for the text parsers. The encoding comes from a
// byte-order mark: EF BB BF is UTF-8, FF FE and FE FF are UTF-16 little- and big-endian; without
// one every byte is one character. Keeps a push-back stack so a parser can return characters or
// whole strings to the input, and counts line feeds for error messages.
//
// The file's bytes are read in blocks, and GetChar's common cases (the stack, a plain byte, an
// ASCII byte of UTF-8) are inline, so that a parser pays no call per character.
class FileReader {
public:
    FileReader() = default;
    // A reader owns its open file; parsers that need a stack of readers keep them by pointer.
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    // Closes, as Close.
    virtual ~FileReader();

    // Line 1 and the encoding error cleared; the stack, the file and the file name stay.
    virtual void Reset();
    // Empties the stack and closes the file.
    virtual void Close();
    // Closes, keeps the path as the file name, resets, then opens the file and reads its mark.
    // False when the file cannot be opened (the reader is then closed, the name kept).
    virtual bool OpenFile(const std::string& path);

    // The next character: 0..65535 (U+FFFD for a UTF-8 character above U+FFFF), or -1 at the end
    // of the input or on a malformed UTF-8 sequence (which also sets the encoding error; the next
    // call decodes the bytes after it). Every line feed delivered raises the line number, also
    // one read again from the stack.
    int GetChar()
    {
        int ch;
        if (!pushBack.empty()) {
            ch = pushBack.back();
            pushBack.pop_back();
        } else if (bufferPos < bufferEnd && (decoder == Decoder::Bytes || (decoder == Decoder::Utf8 && buffer[bufferPos] < 0x80))) {
            ch = buffer[bufferPos++];
        } else {
            ch = DecodeNext();
        }
        if (ch == '\n')
            ++lineNumber;
        return ch;
    }

    // Pushes one 16-bit unit: it is the next character read.
    void PutBackChar(int ch);
    // The text's characters are read next, first to last, before what was on the stack.
    void PutBackString(const DualString& text);
    // Closes, resets and clears the file name; the text becomes the whole input.
    void SetStringSource(const DualString& text);

    const std::string& GetFileName() const { return fileName; }
    int GetLineNumber() const { return lineNumber; }
    bool HasBadEncoding() const { return badEncoding; }
    bool IsFileOpen() const { return file != nullptr; }

protected:
    enum class Decoder : uint8_t { Bytes, Utf8, Utf16LE, Utf16BE };

    // Units still to be delivered from the stack, the last one first.
    size_t PushBackSize() const { return pushBack.size(); }
    // Text in DualString's byte layout, read next first character first (as PutBackString).
    void PutBackBytes(const std::string& bytes, bool wide);
    // Changes with every push onto the stack and every emptying of it, so that a parser can tell
    // whether what it pushed is still on top untouched (same generation and same size).
    uint32_t PushGeneration() const { return pushGeneration; }
    // Removes count units from the top of the stack, unread.
    void DropPushedBack(size_t count) { pushBack.resize(pushBack.size() - count); }
    // Raw access for a parser that scans a run of plain characters itself: the decoded bytes of
    // the current block when the decoder is Bytes (or Utf8 for bytes below 0x80) and the stack is
    // empty. The parser must count line feeds it consumes through AdvanceBlock.
    const uint8_t* BlockData() const { return buffer.data(); }
    size_t BlockPos() const { return bufferPos; }
    size_t BlockEnd() const { return bufferEnd; }
    Decoder CurrentDecoder() const { return decoder; }
    void SetFileName(const std::string& name) { fileName = name; }
    void AdvanceBlock(size_t newPos, int lineFeeds)
    {
        bufferPos = newPos;
        lineNumber += lineFeeds;
    }

private:
    // The slow path of GetChar: refills the block and runs the decoder.
    int DecodeNext();
    int DecodeUtf8();
    // The next raw byte of the file, refilling the block when needed; -1 at the end.
    int NextByte()
    {
        if (bufferPos < bufferEnd || Refill())
            return buffer[bufferPos++];
        return -1;
    }
    bool Refill();
    void CloseFile();

    std::vector<uint16_t> pushBack;
    uint32_t pushGeneration = 0;
    PFILE* file = nullptr;
    std::string fileName;
    bool badEncoding = false;
    int lineNumber = 1;
    Decoder decoder = Decoder::Bytes;
    // The file was opened in text mode, so carriage returns are dropped as the file layer's
    // text mode drops them.
    bool textMode = false;
    std::vector<uint8_t> buffer;
    size_t bufferPos = 0;
    size_t bufferEnd = 0;
};

}  // namespace Vorn
