/*
 * Looks up the frame lists and poses of a customer kind and parses list text into an animation's
 * frame map and delays. ParseFrameList splits the text at commas and reads each token with
 * ReadNumber. GetHappyFrameOffset runs the same parser over the impatient list to find where the
 * happy poses begin.
 */
#include "game/board/CustomerFrames.h"

#include "game/items/drawing/CustomerKinds.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>

namespace Vorn {

namespace {

// A leading decimal number as "%d" reads it; 0 when there is none. Saturates at the int range.
int32_t ReadNumber(const std::string& text, size_t& at)
{
    // The cast is needed because isspace is undefined for negative char values.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // The cap is one above the int maximum, so that the minimum, -2147483648, can still be
        // read; the clamp at the end brings a positive value back into range. Digits past the cap
        // are still consumed, which leaves at on the character after the number.
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t { std::numeric_limits<int32_t>::max() } + 1);
        ++at;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

const char* GetIdleFrames(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.idle;
}

const char* GetAngryStartFrames(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.angryStart;
}

const char* GetImpatientFrames(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.impatient;
}

const char* GetHappyFrames(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.happy;
}

const char* GetMenuFrames(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.menu;
}

int32_t GetHappyFrameOffset(int32_t kind)
{
    const CustomerFrames& frames = GetCustomerKindInfo(kind).frames;
    if (frames.happyOffset != CustomerFrames::FollowImpatient)
        return frames.happyOffset;
    // Parsed with offset 0, so the maximum is a frame number counted from 1. If it is 7, happy
    // frame 2 becomes cel 1 + 7 = 8.
    const std::unique_ptr<AnimInfo> loop = ParseFrameList(frames.impatient, 0, 0);
    return loop->frameMap.empty() ? 0 : *std::max_element(loop->frameMap.begin(), loop->frameMap.end());
}

int32_t GetSadFrame(int32_t kind)
{
    return GetCustomerKindInfo(kind).frames.sadFrame;
}

Point GetCustomerHeadAnchor(int32_t kind)
{
    return GetCustomerKindInfo(kind).headAnchor;
}

std::unique_ptr<AnimInfo> ParseFrameList(const std::string& text, int32_t frameOffset, int32_t extraOffset)
{
    auto anim = std::make_unique<AnimInfo>();
    size_t at = 0;
    while (true) {
        // Empty text still gives one token, and so does the end of a list with a trailing comma;
        // both read as frame 0.
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string token = text.substr(at, end - at);
        size_t read = 0;
        // Wide sums: a saturated frame plus an offset must not overflow.
        int64_t cel = int64_t { ReadNumber(token, read) } + frameOffset;
        int32_t delay = 0;
        // Text after the frame number counts only if it starts with a colon: "3x" is frame 3 with
        // delay 0.
        if (read < token.size() && token[read] == ':') {
            ++read;
            delay = ReadNumber(token, read);
        }
        // Cel 0 is exempt from the shift, so a happy list can return to the picture's first cel.
        if (cel != 0)
            cel += extraOffset;
        anim->frameMap.push_back(static_cast<int32_t>(
            std::clamp<int64_t>(cel, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        anim->perFrameDelay.push_back(delay);
        if (end >= text.size())
            break;
        at = end + 1;
    }
    return anim;
}

} // namespace Vorn
