#include "tools/datagen/KitchenLoad.h"

#include "game/board/Board.h"
#include "game/board/Station.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/layout/QuietBoardHost.h"

namespace Vorn::datagen {

bool LoadKitchen(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
                 const std::string& activeLayout, const std::vector<std::string>& activeNames, LoadedKitchen& kitchen,
                 std::string& error)
{
    kitchen = LoadedKitchen();
    QuietBoardHost host;
    host.dataFolder = dataFolder;
    Board board(host);
    LayoutParser reader(board);
    reader.AddDefine(define);
    reader.SetActiveLayout(activeLayout);
    if (activeLayout.empty()) {
        for (const std::string& name : activeNames)
            reader.AddActiveStation(name);
    }
    if (!reader.Read(dataFolder + "levels/" + layoutFile)) {
        error = layoutFile + " under " + define + ": " + reader.ErrorText().ToNarrowString();
        return false;
    }
    for (const RefPtr<Station>& station : board.GetStations()) {
        kitchen.ids.push_back(station->id);
        if (station->typeId >= 2 && station->typeId <= 30)
            kitchen.kinds.insert(station->typeId);
    }
    return true;
}

} // namespace Vorn::datagen
