#pragma once

#include "game/board/Board.h"
#include "game/board/layout/LayoutParser.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/PathFiles.h"
#include "tests/support/TestFolders.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Vorn::test {

// A straight belt 300 pixels long, room enough for the default spacing.
inline std::string LongBeltPath()
{
    return PathFile({ 100, 250, 400 }, { 20, 20, 20 });
}

// The belt line every fixture layout needs.
inline const char* const BeltLine = "<ConveyorBelt x=\"400\" y=\"60\">paths/belt.path</ConveyorBelt>\n";

// A data folder with a belt path, a board on it and a layout reader for that board.
struct LayoutWorld {
    LayoutWorld()
    {
        std::filesystem::create_directories(folder.path + "levels/paths");
        folder.Write("levels/paths/belt.path", LongBeltPath());
        host.dataFolder = folder.path;
        board = std::make_unique<Board>(host);
        parser = std::make_unique<LayoutParser>(*board);
    }

    // Writes the layout and reads it; false with the parser's error text set.
    bool Read(const std::string& text, const std::string& name = "layout.xml")
    {
        return parser->Read(folder.Write("levels/" + name, text));
    }

    TempFolder folder { "layout" };
    FakeHost host;
    std::unique_ptr<Board> board;
    std::unique_ptr<LayoutParser> parser;
};

} // namespace Vorn::test
