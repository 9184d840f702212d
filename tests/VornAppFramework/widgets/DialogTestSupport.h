#pragma once

#include "KelLib/Localizer.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the dialog tests share: a font that draws every character as a block (looks that do not
// depend on the system's fonts), a skin built from small pictures made in the test, an
// application whose nested loop runs a script, and a listener that logs dialog buttons.

namespace Vorn::test {

// 6 pixels per character: a 5 x 8 block from the baseline up; ascent 8, height 10.
class BlockFont final : public Font {
public:
    BlockFont()
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 6 * string.Length(); }
    void DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                    const Rect& /*clipRect*/) override
    {
        const Color saved = graphics->GetColor();
        graphics->SetColor(color);
        for (int i = 0; i < string.Length(); ++i)
            if (string.CharAt(i) != ' ')
                graphics->FillRect(x + 6 * i, y - 8, 5, 8);
        graphics->SetColor(saved);
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<BlockFont>(*this); }
};

// A string table filled in the test: entry i holds textPrefix + i.
class TestStrings final : public Localizer {
public:
    TestStrings(int count, const std::string& textPrefix)
    {
        for (int i = 0; i < count; ++i) {
            auto* entry = new StrInfo;
            entry->text = DualString(textPrefix + std::to_string(i));
            strings.emplace_back(entry);
        }
    }
};

// An image of w x h filled with one colour, with the given cel grid rows.
inline std::unique_ptr<MemoryImage> MakeFilled(int w, int h, uint32_t argb, int rows = 1)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < w * h; ++i)
        bits[i] = argb;
    image->rows = rows;
    image->BitsChanged();
    image->CommitBits();
    return image;
}

// An image of w x h made of `count` horizontal bands of the given colours, top to bottom.
inline std::unique_ptr<MemoryImage> MakeBands(int w, int h, std::initializer_list<uint32_t> bandColors, int rows)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    const std::vector<uint32_t> colorList(bandColors);
    const int bandHeight = h / static_cast<int>(colorList.size());
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = colorList[static_cast<size_t>(std::min(y / bandHeight, static_cast<int>(colorList.size()) - 1))];
    image->rows = rows;
    image->BitsChanged();
    image->CommitBits();
    return image;
}

// A skin of block fonts and small pictures it does not own (the test keeps them).
class TestSkin : public DialogSkin {
public:
    TestSkin()
    {
        Fill<Font>(titleFont, &font, false);
        Fill<Font>(bodyFont, &font, false);
        Fill<Font>(widgetFont, &font, false);
    }
    // Pictures: a dark blue dialog box, a three-state button, a slider track and thumb, a
    // two-state check box and a list frame.
    void UsePictures()
    {
        Fill<Image>(dialogImage, dialog.get(), false);
        Fill<Image>(dialogButtonImage, button.get(), false);
        Fill<Image>(sliderTrackImage, track.get(), false);
        Fill<Image>(sliderThumbImage, thumb.get(), false);
        Fill<Image>(checkboxImage, checkbox.get(), false);
        Fill<Image>(listboxImage, frame.get(), false);
    }

    BlockFont font;
    std::unique_ptr<MemoryImage> dialog = MakeFilled(30, 30, 0xFF203060u);
    std::unique_ptr<MemoryImage> button = MakeBands(60, 60, { 0xFF3070B0u, 0xFF50A0E0u, 0xFF205080u }, 1);
    std::unique_ptr<MemoryImage> track = MakeFilled(100, 6, 0xFF808080u);
    std::unique_ptr<MemoryImage> thumb = MakeFilled(10, 16, 0xFFE0E0E0u);
    std::unique_ptr<MemoryImage> checkbox = MakeBands(16, 32, { 0xFF40C040u, 0xFF404040u }, 1);
    std::unique_ptr<MemoryImage> frame = MakeFilled(12, 12, 0x80FFFFFFu);
};

// Installs a skin for the test's scope and releases it afterwards.
class SkinScope {
public:
    explicit SkinScope(DialogSkin* skin) { SetCurrentDialogSkin(skin); }
    ~SkinScope() { ReleaseDialogSkin(); }
    SkinScope(const SkinScope&) = delete;
    SkinScope& operator=(const SkinScope&) = delete;
};

class LogDialogListener final : public DialogListener {
public:
    void DialogButtonPress(int dialogId, int buttonId) override { log.push_back("Press" + Args({ dialogId, buttonId })); }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        log.push_back("Depress" + Args({ dialogId, buttonId }));
        if (onDepress)
            onDepress(dialogId, buttonId);
    }

    CallLog log;
    std::function<void(int, int)> onDepress;
};

// An application whose nested loop (UpdateAppUntilChange) runs one scripted step per pass and
// ends when the script is used up (as when the loop ends).
class ScriptedLoopApp : public WidgetTestApp {
public:
    ScriptedLoopApp()
    {
        width = 800;
        height = 600;
    }
    bool UpdateAppUntilChange() override
    {
        ++passes;
        if (loopSteps.empty())
            return false;
        std::function<void()> step = std::move(loopSteps.front());
        loopSteps.erase(loopSteps.begin());
        step();
        return true;
    }

    std::vector<std::function<void()>> loopSteps;
    int passes = 0;
};

// Draws the widget's whole subtree into an image of the given size, as the manager would (the
// manager's own coordinates), over a grey-green background.
inline MemoryImage RenderScreen(WidgetManager& manager, int w, int h)
{
    MemoryImage canvas = MakeStripes(w, h, { 0xFF305040u });
    Graphics g(&canvas);
    ModalFlags flags;
    flags.flags = WidgetFlag::Draw | WidgetFlag::Clip;
    flags.belowModalFlags = flags.flags;
    for (Widget* widget : manager.widgets) {
        if (!widget->visible)
            continue;
        Graphics child(g);
        child.Translate(widget->x, widget->y);
        widget->DrawAll(flags, child);
    }
    return canvas;
}

} // namespace Vorn::test
