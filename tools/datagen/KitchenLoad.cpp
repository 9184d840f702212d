#include "tools/datagen/KitchenLoad.h"

#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/Station.h"
#include "game/board/layout/LayoutParser.h"
#include "game/levels/LevelParser.h"

#include <memory>

namespace Vorn::datagen {

namespace {

// A board that only ever reads kitchens: no player, no screens around it.
class KitchenHost : public BoardHost {
public:
    explicit KitchenHost(const std::string& folder)
        : dataFolder(folder)
    {
    }

    BoardProfile* GetCurrentProfile() override { return nullptr; }
    LevelParser& GetLevelParser() override { return parser; }
    std::string GetDataFolder() override { return dataFolder; }
    std::unique_ptr<LayoutReader> CreateLayoutReader(Board& board) override { return std::make_unique<LayoutParser>(board); }
    bool AskRetryLevelLoad(const DualString&) override { return false; }
    void ExitAfterLevelLoadFailure() override {}
    void Popup(const DualString&) override {}
    bool IsActive() override { return false; }
    int32_t GetDialogCount() override { return 0; }
    void AddDemoMarker(const std::string&) override {}
    void ResetUpdateTimer() override {}
    void PlayMusicTrack(int32_t) override {}
    void PlayLevelEndJingle(bool, int32_t) override {}
    void TransitionToMapOrStory(int32_t, int32_t) override {}
    void TransitionToModeScreen(int32_t) override {}
    void ShowModeIntro(Board&) override {}
    void ResetLevelResults() override {}
    void SubmitScore(BoardProfile&, int32_t, int32_t, int32_t, int32_t) override {}
    void ClearPendingTrophies() override {}

private:
    std::string dataFolder;
    LevelParser parser;
};

} // namespace

bool LoadKitchen(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
                 const std::string& activeLayout, const std::vector<std::string>& activeNames, LoadedKitchen& kitchen,
                 std::string& error)
{
    kitchen = LoadedKitchen();
    KitchenHost host(dataFolder);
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
