// The program docs/writing-an-application.md builds: a button that the application hears as its
// listener, a widget that takes the keyboard focus and moves a marker with the arrow keys, a
// picture and a sound from the program's own data folder, a setting kept between runs, and a line
// of UTF-8 text. Quits by itself with -quitafter=<updates>, an option of this program's own.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/SimpleInputDialog.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Vorn;

constexpr int CountButtonId = 1;

// Keys reach only the focused widget; this one asks for the focus when clicked (wantsFocus), and
// the application gives it the focus at the start.
class Board : public Widget {
public:
    Board(Font* textFont, MemoryImage* coinImage) : font(textFont), coin(coinImage) { wantsFocus = true; }

    void KeyDown(int keyCode) override
    {
        if (keyCode == host::VK_LEFT)
            markerX = std::max(0, markerX - 10);
        else if (keyCode == host::VK_RIGHT)
            markerX = std::min(width - 20, markerX + 10);
        else
            return Widget::KeyDown(keyCode);
        MarkDirty();
    }

    void Draw(Graphics& g) override
    {
        g.SetColor(Color(0x203050));
        g.FillRect(0, 0, width, height);
        g.SetColor(Color(0xE0C040));
        g.FillRect(markerX, 20, 20, 20);
        // A coin for each click, up to a row of them.
        for (int i = 0; i < std::min(coins, 8); ++i)
            g.DrawImage(coin, 10 + i * (coin->width + 4), 130);
        g.SetFont(font);
        g.SetColor(Color(0xFFFFFF));
        g.DrawString(greeting, 10, 80);
        g.DrawString(status, 10, 110);
    }

    DualString greeting;
    DualString status;
    int coins = 0;

private:
    Font* font = nullptr;
    MemoryImage* coin = nullptr;
    int markerX = 0;
};

class GuideApp : public VornAppBase {
public:
    GuideApp()
    {
        companyName = "QuorvaneExamples";
        productName = "Guide";
        // Without a registry key every setting read and write answers false.
        registryKey = "QuorvaneExamples\\Guide";
        title = "Guide";
        width = 480;
        height = 320;
    }

    // Every command-line argument comes here as a key and a value ("-quitafter=300"). -quitafter
    // is this program's own; the rest go to the base, which knows the framework's options and
    // ends the program with "Invalid command line parameter" on any other.
    void HandleCommandOption(const std::string& key, const std::string& value) override
    {
        if (key == "-quitafter")
            quitAfter = std::atoi(value.c_str());
        else
            VornAppBase::HandleCommandOption(key, value);
    }

    void ReadFromRegistry() override
    {
        VornAppBase::ReadFromRegistry();
        RegistryReadInteger("Runs", runs);
        RegistryReadInteger("Clicks", clicks);
        ++runs;
    }

    void WriteToRegistry() override
    {
        VornAppBase::WriteToRegistry();
        RegistryWriteInteger("Runs", runs);
        RegistryWriteInteger("Clicks", clicks);
    }

    // The working folder is the program's folder by now: relative paths read its data.
    void Init() override
    {
        font = std::make_unique<SysFont>("Arial", 14);
        if (!font->Ok()) {
            std::fprintf(stderr, "guide: no system font\n");
            DoExit(1);
        }
        // images/coin.png (.jpg and .gif are tried too); the picture is this program's to delete.
        ImageLoadRequest request("images/coin", false);
        coin.reset(GetImage(request, true, false));
        if (coin == nullptr) {
            std::fprintf(stderr, "guide: %s\n", request.errorText.c_str());
            DoExit(1);
        }
        // sounds/coin.wav (.ogg is tried first); -1 when it does not load. Without a sound device
        // the silent manager answers 0 for any name and plays nothing.
        coinSound = soundManager->FindOrLoadSound("sounds/coin");
        if (coinSound < 0) {
            std::fprintf(stderr, "guide: sounds/coin does not load\n");
            DoExit(1);
        }
        PlaySample(coinSound);

        // The board covers the window; the button, added after it, lies on top of it.
        board = std::make_unique<Board>(font.get(), coin.get());
        board->Resize(0, 0, width, height);
        // A narrow string is read as Windows-1252: UTF-8 text goes through Utf8ToText.
        board->greeting = Utf8ToText(u8"Grüße aus Köln — 5 €");
        widgetManager->AddWidget(board.get());

        // The application is the button's listener: its clicks arrive in ButtonDepress below.
        countButton = std::make_unique<ButtonWidget>(CountButtonId, this);
        countButton->label = "Count";
        countButton->SetFont(font.get());
        countButton->Resize(20, height - 50, 120, 36);
        widgetManager->AddWidget(countButton.get());

        widgetManager->SetFocus(board.get());
        ShowStatus();
    }

    void ButtonDepress(int id) override
    {
        if (id != CountButtonId)
            return VornAppBase::ButtonDepress(id);
        ++clicks;
        PlaySample(coinSound);
        ShowStatus();
    }

    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (quitAfter > 0 && updateCount >= quitAfter && !shutdown) {
            std::printf("guide: quit after %d updates, run %d, %d clicks\n", static_cast<int>(updateCount), runs,
                        clicks);
            std::fflush(stdout);
            Shutdown();
        }
    }

    // The widgets leave the manager before they go.
    void Cleanup() override
    {
        if (countButton != nullptr)
            widgetManager->RemoveWidget(countButton.get());
        if (board != nullptr)
            widgetManager->RemoveWidget(board.get());
        countButton.reset();
        board.reset();
    }

private:
    void ShowStatus()
    {
        board->status = "Run " + std::to_string(runs) + ", " + std::to_string(clicks) + " clicks";
        board->coins = clicks;
        board->MarkDirty();
    }

    std::unique_ptr<SysFont> font;
    std::unique_ptr<MemoryImage> coin;
    int coinSound = -1;
    std::unique_ptr<Board> board;
    std::unique_ptr<ButtonWidget> countButton;
    int runs = 0;
    int clicks = 0;
    int quitAfter = 0;
};

} // namespace

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<GuideApp>();
    });
}
