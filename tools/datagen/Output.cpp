/*
 * Writes pictures, texts, raw bytes and string tables to disk, makes folders, and encodes code
 * points as UTF-8. A string table is checked first and then passes through WriteText to
 * WriteBytes, which hands the bytes to the host's atomic write; pictures take their own way
 * through ImageLib. Whatever can fail returns false with a message holding the path, and leaves
 * the error string untouched on success, so callers must go by the returned value.
 */
#include "tools/datagen/Output.h"
#include "tools/datagen/StringTable.h"

#include "VornAppFramework/resources/ImageLib.h"
#include "host/fs/Fs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Vorn::datagen {

bool WritePicture(const std::string& path, const std::vector<uint32_t>& argb, int32_t width, int32_t height,
                  std::string& error)
{
    ImageLib::Image picture(width, height, false);
    // The copy below writes argb.size() pixels into the picture, so the count must match exactly.
    // Each side is widened before multiplying, so that the product is not formed in int32_t.
    if (picture.bits == nullptr || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture for " + path;
        return false;
    }
    std::copy(argb.begin(), argb.end(), picture.bits);
    if (!ImageLib::WritePNG(path, picture)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    if (!host::WriteFileAtomic(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& path, std::string& error)
{
    std::error_code code;
    // This overload reports system errors through the code instead of throwing. Its return value
    // is false for a folder that already exists, which is no failure, so the code is tested
    // instead.
    std::filesystem::create_directories(path, code);
    if (code) {
        error = "cannot make the folder " + path + ": " + code.message();
        return false;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t code)
{
    // Each step up adds one byte holding six more bits of the code. 0xE9 takes the second branch:
    // 0xE9 >> 6 is 3, giving 0xC3, and the low six bits give 0xA9.
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Beside the other writers, so that the string table's own sources (which the game's string ids
// are generated from) need no file layer.
bool WriteStringTable(const std::string& path, const std::vector<StringEntry>& entries, std::string& error)
{
    // Checked before anything is written, so a table with faults leaves the file at the path as it
    // was. The message lists all the faults found, one to a line.
    const std::vector<std::string> faults = MisreadStringTexts(entries);
    if (!faults.empty()) {
        error = path + ": the game would read texts otherwise than written:";
        for (const std::string& fault : faults)
            error += "\n  " + fault;
        return false;
    }
    return WriteText(path, StringTableText(entries), error);
}

} // namespace Vorn::datagen
