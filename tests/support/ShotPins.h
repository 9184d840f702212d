#pragma once

// Pictures a test wrote, held to pinned hashes of their pixels: a look that does not depend on
// timing is pinned once a person has looked at it, and a change that moves it shows in the hash.
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::test {

// The hash a pin holds: FNV-1a over the size of the area and the colours of its pixels (alpha
// left out), in rows of `rowPixels` pixels from `bits`. The area must lie inside the pixels.
inline uint64_t PinnedAreaHash(const uint32_t* bits, int32_t rowPixels, const Rect& area)
{
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    mix(static_cast<uint32_t>(area.width));
    mix(static_cast<uint32_t>(area.height));
    for (int32_t row = area.y; row < area.y + area.height; ++row) {
        for (int32_t column = area.x; column < area.x + area.width; ++column)
            mix(bits[static_cast<int64_t>(row) * rowPixels + column] & 0xFFFFFFu);
    }
    return hash;
}

// The pinned hash of the area of the picture in the PNG file (the whole picture when the area is
// empty); 0 when the file does not load or the area does not fit.
inline uint64_t PictureHash(const std::string& path, const Rect& area = Rect())
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(path, request));
    if (picture == nullptr || picture->GetBits() == nullptr)
        return 0;
    const Rect cut = area.width > 0 ? area : Rect(0, 0, picture->width, picture->height);
    if (cut.x < 0 || cut.y < 0 || cut.x + cut.width > picture->width || cut.y + cut.height > picture->height)
        return 0;
    return PinnedAreaHash(picture->GetBits(), picture->width, cut);
}

// A look a tour pins: the hash of a shot (named as the script's "shot" line names it), or of an
// area of it. A hash of 0 pins nothing: the shot must only have been written.
struct ShotPin {
    ShotPin(std::string shotName, uint64_t pinned) : shot(std::move(shotName)), hash(pinned) {}
    ShotPin(std::string shotName, const Rect& part, uint64_t pinned)
        : shot(std::move(shotName)), area(part), hash(pinned)
    {
    }

    std::string shot;
    // Empty: the whole shot.
    Rect area = Rect();
    uint64_t hash = 0;
};

// Holds the shots in the folder to their pins, and fails once, naming every pin that differs
// with its expected hash, the hash it got and the shot's path, so that one run shows all the
// looks a change moved.
inline void ExpectPins(const std::string& shotFolder, const ShotPin* pins, size_t count)
{
    std::ostringstream report;
    size_t differing = 0;
    for (size_t i = 0; i < count; ++i) {
        const ShotPin& pin = pins[i];
        const std::string path = shotFolder + pin.shot + ".png";
        const uint64_t got = PictureHash(path, pin.area);
        if (got != 0 && (pin.hash == 0 || got == pin.hash))
            continue;
        ++differing;
        report << "\n  " << pin.shot;
        if (pin.area.width > 0) {
            report << " at (" << pin.area.x << ", " << pin.area.y << ", " << pin.area.width << ", "
                   << pin.area.height << ")";
        }
        report << std::hex << std::setfill('0');
        if (pin.hash != 0)
            report << ": expected 0x" << std::setw(16) << pin.hash << ",";
        else
            report << ": written for people to look at,";
        if (got == 0)
            report << " got no picture of that size";
        else
            report << " got 0x" << std::setw(16) << got;
        report << std::dec << ": " << path;
    }
    if (differing > 0)
        ADD_FAILURE() << differing << " of " << count << " pinned looks differ:" << report.str();
}

template <size_t Count>
void ExpectPins(const std::string& shotFolder, const ShotPin (&pins)[Count])
{
    ExpectPins(shotFolder, pins, Count);
}

inline void ExpectPins(const std::string& shotFolder, const std::vector<ShotPin>& pins)
{
    ExpectPins(shotFolder, pins.data(), pins.size());
}

} // namespace Vorn::test
