// The smallest program on the framework: one widget that draws a picture and a line of text from
// the program's data folder, and quits by itself when given -quitafter=<updates>, an option of
// this program's own (HandleCommandOption below).
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Vorn;

class Board : public Widget {
public:
    Board(MemoryImage* sunImage, Font* textFont)
        : sun(sunImage), font(textFont)
    {
    }

    void Update() override
    {
        ++frames;
        MarkDirty();
    }

    void Draw(Graphics& g) override
    {
        g.SetColor(Color(0x203050));
        g.FillRect(0, 0, width, height);
        g.DrawImage(sun, 20 + frames % 200, 40);
        g.SetFont(font);
        g.SetColor(Color(0xFFFFFF));
        g.DrawString("Hello from the framework", 20, 30);
    }

private:
    MemoryImage* sun = nullptr;
    Font* font = nullptr;
    int frames = 0;
};

class MinimalApp : public VornAppBase {
public:
    MinimalApp()
    {
        companyName = "QuorvaneExamples";
        productName = "Minimal";
        title = "Minimal";
        width = 320;
        height = 240;
    }

    void HandleCommandOption(const std::string& key, const std::string& value) override
    {
        if (key == "-quitafter")
            quitAfter = std::atoi(value.c_str());
        else
            VornAppBase::HandleCommandOption(key, value);
    }

    // Runs after the window exists; the working folder is the program's folder by now.
    void Init() override
    {
        ImageLoadRequest request("images/sun", false);
        sun.reset(GetImage(request, true, false));
        font = std::make_unique<SysFont>("Arial", 12);
        if (sun == nullptr || !font->Ok()) {
            std::fprintf(stderr, "minimal: %s\n",
                         sun == nullptr ? request.errorText.c_str() : "no system font");
            DoExit(1);
        }
        board = std::make_unique<Board>(sun.get(), font.get());
        board->Resize(0, 0, width, height);
        widgetManager->AddWidget(board.get());
    }

    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (quitAfter > 0 && updateCount >= quitAfter && !shutdown) {
            // Said only here, so a caller can tell this end from a close request.
            std::printf("minimal: quit after %d updates\n", static_cast<int>(updateCount));
            std::fflush(stdout);
            Shutdown();
        }
    }

    // Shut-down: the widget leaves the manager before it and its picture go.
    void Cleanup() override
    {
        if (board != nullptr)
            widgetManager->RemoveWidget(board.get());
        board.reset();
    }

private:
    std::unique_ptr<MemoryImage> sun;
    std::unique_ptr<SysFont> font;
    std::unique_ptr<Board> board;
    int quitAfter = 0;
};

} // namespace

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<MinimalApp>();
    });
}
