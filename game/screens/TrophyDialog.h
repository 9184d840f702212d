#pragma once

#include "game/app/TrophyMgr.h"

#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// The start of a shared trophy's picture link; the trophy's file name follows. A setting: the
// service itself is the platform's business.
extern std::string TrophyPictureServer;

// The modal dialog (id 18) that announces trophies: up to four of the manager's new trophies, or
// one given trophy, with their pictures and descriptions, and a score title section shown when a
// score above 0 is given. It also answers the social-network share events of its first trophy.
class TrophyDialog : public SimpleDialog {
public:
    static constexpr int DialogId = 18;
    static constexpr int32_t MaxShown = 4;
    // Application events of a share.
    static constexpr int ShareAskedEvent = 7;
    static constexpr int PostFinishedEvent = 9;

    // expertTable: the expert score titles. cheatDisplayMode -1 none, else (cheat mode only) 0
    // title section alone, 1 sample trophies, 2 both. singleTrophy -1: the new-trophy queue.
    TrophyDialog(bool expertTable, int32_t score, TrophyMgr& manager, int32_t cheatDisplayMode,
                 int32_t singleTrophy);
    ~TrophyDialog() override;

    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // Developer keys in cheat mode: 'd' next display mode, 'e' the other title table, 'm' and
    // 'n' the score one title down or up.
    void KeyChar(char16_t character) override;
    int OnAppEvent(int code, AppRequest& request) override;

    // Chooses the trophies and sections and sizes the dialog to its content.
    void Layout();
    // The centre columns of the shown trophies, in the dialog's coordinates.
    std::vector<int32_t> GetTrophyCentres() const;
    const std::vector<RefPtr<TrophyInfo>>& GetTrophyList() const { return trophyList; }
    bool ShowsTitleSection() const { return showTitleSection; }
    bool ShowsTrophySection() const { return showTrophySection; }
    int32_t GetCheatDisplayMode() const { return cheatDisplayMode; }
    int32_t GetScore() const { return score; }
    bool UsesExpertTable() const { return expertTable; }

private:
    void DrawContent(Graphics& g);
    void DrawDivider(Graphics& g);
    void DrawTitleSection(Graphics& g);
    void DrawTrophySection(Graphics& g);
    void PostSharedTrophy();

    bool expertTable = false;
    int32_t yCursor = 0;
    int32_t cheatDisplayMode = -1;
    bool showTitleSection = false;
    bool showTrophySection = false;
    int32_t leftMargin = 60;
    int32_t score = 0;
    int32_t singleTrophy = -1;
    std::vector<RefPtr<TrophyInfo>> trophyList;
    TrophyMgr& manager;
};

} // namespace Vorn
