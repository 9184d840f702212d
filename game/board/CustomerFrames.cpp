#include "game/board/CustomerFrames.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <limits>

namespace Vorn {

namespace {

constexpr const char* Single = "1";

// Kinds 0 to 21; the shirted annoying customer (21) moves like the annoying one (18).
constexpr const char* IdleLists[] = {
    "1:200,2,3,4:200,3,2,1:200,2,3,4:300,3,2",
    "2:10,3:10,2:10,3:200,2:10,3:300",
    "2,3,2,4,2,3,2:200",
    "1:200,2,3:100,2,1:300,2,3:150,2",
    "1:250,2,3,4:80,2,1:200,2,3,4:30,2,1",
    "5:200,4,3,2,1:150,2,3,4,5:300,4,3,2,1:200,2,3,4",
    "1:200,5,6,7:200,6,5,1:300,5,6,7:150,6,5",
    "3:225,2,1:150,2,3:250,2,1:130,2",
    "3:200,4,5:40,4,3:250,4,5:70,4,2,1:150,2",
    "1:200,4:100,1:100,5:100,1:100,4:200,5:100",
    "3:200,2,1:75,2,3:300,2,1:100,2",
    "1:200,2,3:200,2,1:200,2,3,4:300,3,2",
    "1:200,7:20,1:200,7:20,1:20,7:20",
    "1:100,8,9:200,8,1:200",
    "2,3:40,4,5:200,2,3:70,4,5:250",
    "1:200,2,3,4:50,3,2,1:100",
    "1:200,2,3,4:20,2,1:100",
    "1:200,2,3:100,2,1:100",
    "1:200,2,3,4:100,3,2",
    "1:200,2,3,4,5,6,7",
    "2:200,2,3,4:300,3",
    "1:200,2,3,4:100,3,2",
};

constexpr const char* ImpatientLists[] = {
    "1,2,5,6,5,6,5,6,5:75,2,1",
    "1:50,2,3:100,2,1",
    "1,2,3,2,4,2,3,2:500",
    "1,4,5,6,7:200",
    "1,2,3,4:50,2,5,6,1",
    "1,2,3,4,5:300",
    "1,2,3,4:100,3,2,1",
    "3,2,1:500",
    "2,3:500",
    "1,2,3,2,1,4,1,2,3,2,1",
    "1,2,3:100,2",
    "1,2,3,4,5,4,3,2,1,2,3,4,5,4,3,2,1",
    "1,2,3,4,5,6:500",
    "1,2,3,2,1,4,5,4,1,2,3,2,1:500",
    "2,3:150,4,5:500",
    "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
    "11,13,11,12,11,13,11,12,11,13,11:500",
    "8,9,10,11,12,11,10,11,12,11,10,11,12,11,10,9,8,1:500",
    "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
    "12,11,10,11,12,11,10,11,12:500",
    "10,11,10,12,10,11,10,12,10,11:500",
    "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
};

constexpr const char* HappyLists[] = {
    "8,9,10,11,10,11,10,11",
    "1,2,3,2,4,2,4",
    "1,2,3,4,5,6,7,6,5,4,5,6,7,6,5,4,3",
    "1,2,3,4,5,4,3,6,3,4,5,4,3",
    "1,2,3,2,1,4,5,4,1,2,3,2,1",
    "1,2,3,4,3,4,3,4",
    "1,2,3,4,5,4,5,4,5",
    "1,2,1,3,1,2,1,3,1",
    "4,5,6,5,4,5,6",
    "1,5,6,7,6,7,6,7,8",
    "1,2,3,4,5,4,5,4,5,4,3,2,1",
    "6,7,8,9,8,10,8,9,8,10,8,9,8,10",
    "1,7,8,7,1,9,10,9",
    "1,6,1,7,1,6,1,7,1",
    "1,2,3,2,1,2,3,2,1",
    "14:6,15:6,16:50,15",
    "8:4,9:4,14:4,15:4,16:4,15:4,14:4,13",
    "8:4,9:4,13:4,14:4,15:4,16",
    "8:4,9:4,14:4,15:4,16",
    "8:4,9:4,13,14,15,16,15,14,13",
    "8:4,9:4,13:4,14:4,15:4,14:4,13:4,14:4,15:4",
    "8:4,9:4,14:4,15:4,16",
};

constexpr Point HeadAnchors[] = {
    { 76, 0 }, { 43, 0 }, { 55, 0 }, { 42, 0 }, { 62, 5 }, { 38, 5 }, { 48, 10 }, { 45, 5 },
    { 82, 25 }, { 35, 0 }, { 104, 5 }, { 32, 5 }, { 80, 10 }, { 93, 5 }, { 64, 5 }, { 45, 0 },
    { 45, 5 }, { 50, 0 }, { 60, 20 }, { 53, 0 }, { 30, 5 }, { 60, 20 },
};

constexpr int32_t OldChap = 15;

template <typename Table>
const char* ListOf(const Table& table, int32_t kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(table)))
        return Single;
    return table[kind];
}

// A leading decimal number as "%d" reads it; 0 when there is none. Saturates at the int range.
int32_t ReadNumber(const std::string& text, size_t& at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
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
    return ListOf(IdleLists, kind);
}

const char* GetAngryStartFrames(int32_t kind)
{
    switch (kind) {
    case 7:
        return "3";
    case 14:
        return "5";
    case 15:
    case 18:
    case 19:
    case 21:
        return "9,10,11,12";
    case 16:
        return "9,10,11";
    case 20:
        return "8,9,10";
    default:
        return Single;
    }
}

const char* GetImpatientFrames(int32_t kind)
{
    return ListOf(ImpatientLists, kind);
}

const char* GetHappyFrames(int32_t kind)
{
    return ListOf(HappyLists, kind);
}

const char* GetMenuFrames(int32_t kind)
{
    return kind == OldChap ? "17:4,18:4,19:4,20:4,21:200,20:4,19:4,18:4,17:85" : Single;
}

int32_t GetHappyFrameOffset(int32_t kind)
{
    switch (kind) {
    case 0:
    case 9:
    case 11:
    case 12:
    case 13:
        return 0;
    case 8:
        return 5;
    default:
        break;
    }
    if (kind >= 15 && kind <= 21)
        return 0;
    const std::unique_ptr<AnimInfo> loop = ParseFrameList(GetImpatientFrames(kind), 0, 0);
    return loop->frameMap.empty() ? 0 : *std::max_element(loop->frameMap.begin(), loop->frameMap.end());
}

int32_t GetSadFrame(int32_t kind)
{
    switch (kind) {
    case 0:
    case 14:
        return 5;
    case 3:
        return 7;
    case 5:
    case 6:
        return 4;
    case 7:
        return 3;
    case 12:
        return 6;
    case 20:
        return 11;
    default:
        return 1;
    }
}

Point GetCustomerHeadAnchor(int32_t kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(HeadAnchors)))
        return Point(-100, 0);
    return HeadAnchors[kind];
}

std::unique_ptr<AnimInfo> ParseFrameList(const std::string& text, int32_t frameOffset, int32_t extraOffset)
{
    auto anim = std::make_unique<AnimInfo>();
    size_t at = 0;
    while (true) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string token = text.substr(at, end - at);
        size_t read = 0;
        // Wide sums: a saturated frame plus an offset must not overflow.
        int64_t cel = int64_t { ReadNumber(token, read) } + frameOffset;
        int32_t delay = 0;
        if (read < token.size() && token[read] == ':') {
            ++read;
            delay = ReadNumber(token, read);
        }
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
