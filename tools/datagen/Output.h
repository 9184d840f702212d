#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// The generator's file output. Every file is replaced whole; a failure answers false with a
// message naming the file.
bool WritePicture(const std::string& path, const std::vector<uint32_t>& argb, int32_t width, int32_t height,
                  std::string& error);
bool WriteText(const std::string& path, const std::string& text, std::string& error);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
// Makes the folder and its parents.
bool MakeFolder(const std::string& path, std::string& error);

void AppendUtf8(std::string& text, char32_t code);

} // namespace Vorn::datagen
