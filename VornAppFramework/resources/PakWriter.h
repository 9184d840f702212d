#pragma once

#include "VornAppFramework/resources/VornFileTablePak.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

// Builds the two archive formats the file layer reads: the scrambled pak (WinPak) and the
// file-table pak (VornFileTablePak). Files are collected first (from a folder or one by one),
// then written as either archive. Used by the archive tool and by tests that need archives.
class PakWriter {
public:
    struct Entry {
        std::vector<uint8_t> bytes;
        // Seconds since 1970-01-01 UTC.
        int64_t fileTime = 0;
    };

    // Adds every file below the folder, named by its path relative to the folder with "/"
    // separators, timed by its modification time. Symbolic links below the folder are never
    // followed: a link to a file or a folder is left out and listed by GetSkippedLinks. The file
    // at leaveOut (the same file on disk however its path is spelt: the archive about to be
    // replaced) is left out too. False with a message naming the file, and nothing added, when a
    // name holds "\" (the archives' separator, which the disk layer reads as one too), a file
    // cannot be read, is too large for an archive, or differs from another only in case (the
    // archives look names up without case).
    [[nodiscard]] bool AddFolder(const std::string& folder, std::string& error, const std::string& leaveOut = {});
    // The links the last successful AddFolder left out, by name relative to its folder, sorted.
    const std::vector<std::string>& GetSkippedLinks() const { return skippedLinks; }
    // Adds one file under a relative name with "/" separators, replacing a file of the same name
    // (compared without case).
    void AddFile(const std::string& name, std::vector<uint8_t> bytes, int64_t fileTime);
    // The files added so far, by name in the archives' order.
    const std::map<std::string, Entry, CaseInsensitiveLess>& GetEntries() const { return entries; }

    // File-table paks store a file zlib-compressed when that makes it smaller (on by default).
    void SetCompression(bool compress) { compression = compress; }

    // The scrambled archive: every byte, header and directory included, combined with
    // scrambleByte. Names are stored with "\" separators. False with a message when a name is
    // longer than 255 bytes or a file larger than 2 GiB - 1.
    [[nodiscard]] bool BuildScrambledPak(uint8_t scrambleByte, std::vector<uint8_t>& archive, std::string& error) const;
    // The file-table archive ("ZMPK", version 2, extended): the table in name order, then the
    // contents in the same order. Images (PNG, JPEG, GIF) carry their width and height. False
    // with a message when a path is 65,535 bytes or longer or the contents pass 2 GiB - 1.
    [[nodiscard]] bool BuildFileTablePak(std::vector<uint8_t>& archive, std::string& error) const;
    // Build, then replace the file as a whole (the old one stays on any failure).
    [[nodiscard]] bool WriteScrambledPak(const std::string& path, uint8_t scrambleByte, std::string& error) const;
    [[nodiscard]] bool WriteFileTablePak(const std::string& path, std::string& error) const;

private:
    std::map<std::string, Entry, CaseInsensitiveLess> entries;
    std::vector<std::string> skippedLinks;
    bool compression = true;
};

// The picture size of a PNG, JPEG or GIF file from its header; false for anything else or a
// header that ends too soon.
[[nodiscard]] bool ReadImageSize(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height);

}  // namespace Vorn
