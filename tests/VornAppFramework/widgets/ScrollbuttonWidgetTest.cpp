#include "VornAppFramework/widgets/ScrollbuttonWidget.h"

#include "tests/VornAppFramework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

using test::CallLog;

// The black pixels as rows of '#' and '.', within the 8 x 8 square at (3, 3) of a 15 x 15
// button, which holds every arrow, pressed or not.
std::string ArrowPicture(MemoryImage& image, uint32_t arrowColor)
{
    std::string picture;
    for (int y = 3; y < 11; ++y) {
        for (int x = 3; x < 11; ++x)
            picture += test::PixelAt(image, x, y) == arrowColor ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

TEST(ScrollbuttonWidget, ArrowsPointByIdTypeAndOrientation)
{
    struct Row {
        const char* name;
        int id;
        int arrowType;
        bool horizontal;
        bool pressed;
        const char* picture;
    };
    // 15 x 15: a vertical arrow's rows start at y = (15 - 4) / 2 = 5 and are centred on
    // x = 15 / 2 - 1 = 6; a horizontal one's columns start at x = 5, centred on y = 6. Pressed,
    // the arrow moves one pixel right and down.
    static const Row rows[] = {
        { "id 0 points up", 0, 0, false, false,
          "........\n........\n...#....\n..###...\n.#####..\n#######.\n........\n........\n" },
        { "id 1 points down", 1, 0, false, false,
          "........\n........\n#######.\n.#####..\n..###...\n...#....\n........\n........\n" },
        { "type 1 points up whatever the id", 1, 1, false, false,
          "........\n........\n...#....\n..###...\n.#####..\n#######.\n........\n........\n" },
        { "pressed up", 0, 0, false, true,
          "........\n........\n........\n....#...\n...###..\n..#####.\n.#######\n........\n" },
        { "horizontal id 0 points left", 0, 0, true, false,
          ".....#..\n....##..\n...###..\n..####..\n...###..\n....##..\n.....#..\n........\n" },
        { "type 4 id 1 points right", 1, 4, false, false,
          "..#.....\n..##....\n..###...\n..####..\n..###...\n..##....\n..#.....\n........\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallLog log;
        test::LogButtonListener listener(log);
        ScrollbuttonWidget button(row.id, &listener, row.arrowType);
        button.horizontal = row.horizontal;
        button.Resize(0, 0, 15, 15);
        button.isDown = row.pressed;
        button.isOver = row.pressed;
        MemoryImage canvas = test::Render(button);
        EXPECT_EQ(ArrowPicture(canvas, 0xFF000000u), row.picture);
    }
}

TEST(ScrollbuttonWidget, LooksArePinned)
{
    struct Row {
        const char* name;
        bool over;
        bool down;
        bool disabled;
        uint64_t hash;
    };
    // Checked by eye in the written pictures: a light grey face with a white top-left and black
    // bottom-right bevel and a black down arrow; pressed, a grey outline and the arrow one pixel
    // down and right; disabled, a grey arrow. Over alone looks as normal.
    static const Row rows[] = {
        { "normal", false, false, false, 7282717548220839501u },
        { "over", true, false, false, 7282717548220839501u },
        { "down", true, true, false, 407055986894023268u },
        { "disabled", false, false, true, 14833859835661748637u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallLog log;
        test::LogButtonListener listener(log);
        ScrollbuttonWidget button(1, &listener, 0);
        button.Resize(0, 0, 15, 15);
        button.isOver = row.over;
        button.isDown = row.down;
        button.disabled = row.disabled;
        EXPECT_EQ(test::RenderAndHash(button, std::string("Scrollbutton-") + row.name), row.hash);
    }
}

} // namespace
} // namespace Vorn
