#include "game/screens/MapDialog.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/Campaign.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MapScreen.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t ButtonBottomGap = 16;
constexpr int32_t PreviewScore = 234;
constexpr float PreviewRating = 4.0f;
constexpr double TailStep = 0.034906585;
constexpr double HalfPi = 1.5707963267948966;
const Color TextColour(0x45, 0x44, 0x42);

// The point of the oval about centre (mx, my) with half axes a and b at angle u (y grows down).
void OvalPoint(double mx, double my, double a, double b, double u, double& px, double& py)
{
    px = mx + a * std::cos(u);
    py = my - b * std::sin(u);
}

// The oval angle from start towards end (exclusive) in 2-degree steps at which the line to the tip
// runs closest to the oval's own slope, with both slopes of one sign: where the wedge's edge
// leaves the oval.
double TangentAngle(double mx, double my, double a, double b, double tipX, double tipY, double start, double end)
{
    const double direction = end > start ? 1.0 : -1.0;
    double best = start;
    double bestDifference = -1.0;
    for (double k = start; direction > 0 ? k < end : k > end; k += direction * TailStep) {
        double px = 0.0;
        double py = 0.0;
        OvalPoint(mx, my, a, b, k, px, py);
        const double lineSlope = (tipY - py) / (px - tipX);
        const double ovalSlope = (std::cos(k) / std::sin(k)) * (-b / a);
        if (!std::isfinite(lineSlope) || !std::isfinite(ovalSlope))
            continue;
        if ((lineSlope < 0.0) != (ovalSlope < 0.0))
            continue;
        const double difference = std::fabs(lineSlope - ovalSlope);
        if (bestDifference < 0.0 || difference < bestDifference) {
            bestDifference = difference;
            best = k;
        }
    }
    return best;
}

int32_t Round(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

MapDialog::MapDialog(MapScreen& owner)
    : SimpleDialog(MapScreen::DialogId, false, DualString(), DualString(), DualString(), 0)
    , screen(owner)
{
    CreateButtons();
    backgroundImage = IMAGE_MAP_DIALOG;
    stretchBackground = true;
    frameInsets = Insets(0, 0, 0, 0);
    const int32_t pictureWidth = IMAGE_MAP_DIALOG != nullptr ? IMAGE_MAP_DIALOG->GetWidth() : 340;
    const int32_t pictureHeight = IMAGE_MAP_DIALOG != nullptr ? IMAGE_MAP_DIALOG->GetHeight() : 230;
    Resize(100, 100, pictureWidth, pictureHeight);
}

MapDialog::~MapDialog()
{
    RemoveButtons();
    cachedWedge.reset();
}

void MapDialog::CreateButtons()
{
    playButton.reset(CreateShadowLabelButton(FONT_MAINMENU_BUTTON_SMALL, MapScreen::PlayButtonId, &screen,
                                             GetLocString(StringId::MapPlay), 10, 128));
    replayButton.reset(CreateShadowLabelButton(FONT_MAINMENU_BUTTON_SMALL, MapScreen::PlayButtonId, &screen,
                                               GetLocString(StringId::MapReplay), 10, 128));
    SetRedButtonColours(*playButton);
    SetRedButtonColours(*replayButton);
    AddWidget(playButton.get());
    AddWidget(replayButton.get());
}

void MapDialog::RemoveButtons()
{
    for (std::unique_ptr<SimpleLabelButton>* button : { &playButton, &replayButton }) {
        if (*button != nullptr)
            RemoveWidget(button->get());
        button->reset();
    }
}

void MapDialog::UpdateButtons()
{
    const bool zooming = screen.IsZooming();
    if (playButton != nullptr)
        playButton->SetVisible(!zooming && screen.IsNewestSelected());
    if (replayButton != nullptr)
        replayButton->SetVisible(!zooming && !screen.IsNewestSelected());
    MarkDirty();
}

void MapDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    const struct {
        SimpleLabelButton* button;
        int32_t string;
    } placements[] = { { playButton.get(), StringId::MapPlay }, { replayButton.get(), StringId::MapReplay } };
    for (const auto& placement : placements) {
        if (placement.button == nullptr)
            continue;
        SimpleLabelButton& button = *placement.button;
        button.Move((width - button.width) / 2 + GetLocStringAttrInt(placement.string, "xoff", 0),
                    height - button.height - ButtonBottomGap + GetLocStringAttrInt(placement.string, "yoff", 0));
    }
    ComputeTail();
}

bool MapDialog::IsPointVisible(int pointX, int pointY)
{
    auto* picture = dynamic_cast<MemoryImage*>(IMAGE_MAP_DIALOG);
    if (picture == nullptr)
        return SimpleDialog::IsPointVisible(pointX, pointY);
    if (pointX < 0 || pointY < 0 || pointX >= picture->GetWidth() || pointY >= picture->GetHeight())
        return false;
    return (GetImagePixel(*picture, pointX, pointY) >> 24) > 192;
}

void MapDialog::ComputeTail()
{
    const MapPip* pip = screen.GetSelectedPip();
    if (pip == nullptr)
        return;
    double a = (IMAGE_MAP_DIALOG != nullptr ? IMAGE_MAP_DIALOG->GetWidth() : width) / 2.0;
    double b = (IMAGE_MAP_DIALOG != nullptr ? IMAGE_MAP_DIALOG->GetHeight() : height) / 2.0;
    double mx = x + a;
    double my = y + b;
    if (zoomState > 0) {
        a *= zoomScale;
        b *= zoomScale;
        mx = static_cast<double>(x) + static_cast<double>(zoomCentreX);
        my = static_cast<double>(y) + static_cast<double>(zoomCentreY);
    }
    tailTip = { pip->x, pip->y };
    const double tipX = pip->x;
    const double tipY = pip->y;
    const double t = std::atan2(my - tipY, tipX - mx);
    const double ovalA = a - 5.0;
    const double ovalB = b - 5.0;
    double px = 0.0;
    double py = 0.0;
    OvalPoint(mx, my, ovalA, ovalB, TangentAngle(mx, my, ovalA, ovalB, tipX, tipY, t - HalfPi, t), px, py);
    tailPoint1 = { Round(px), Round(py) };
    OvalPoint(mx, my, ovalA, ovalB, TangentAngle(mx, my, ovalA, ovalB, tipX, tipY, t + HalfPi, t), px, py);
    tailPoint2 = { Round(px), Round(py) };
    tailValid = true;
}

void MapDialog::StartAppear()
{
    if (const MapPip* pip = screen.GetSelectedPip()) {
        zoomOriginX = static_cast<float>(pip->x);
        zoomOriginY = static_cast<float>(pip->y);
    }
    zoomFrames = 15;
    StartZoomIn();
    ComputeTail();
}

void MapDialog::Update()
{
    const bool zooming = zoomState != 0;
    SimpleDialog::Update();
    if (TextsChangedFlag) {
        RemoveButtons();
        CreateButtons();
        ComputeTail();
        UpdateButtons();
        MarkDirty();
        if (IMAGE_MAP_DIALOG != nullptr)
            Resize(x, y, IMAGE_MAP_DIALOG->GetWidth(), IMAGE_MAP_DIALOG->GetHeight());
    }
    if (zooming) {
        ComputeTail();
        MarkDirty();
    }
}

void MapDialog::DrawTail(Graphics& g)
{
    if (!tailValid || renderingCache)
        return;
    if (cachedWedge == nullptr || tailTip != lastTip || tailPoint1 != lastPoint1 || tailPoint2 != lastPoint2) {
        lastTip = tailTip;
        lastPoint1 = tailPoint1;
        lastPoint2 = tailPoint2;
        cachedWedge.reset();
        const int32_t left = std::min({ tailTip.x, tailPoint1.x, tailPoint2.x });
        const int32_t top = std::min({ tailTip.y, tailPoint1.y, tailPoint2.y });
        const int32_t right = std::max({ tailTip.x, tailPoint1.x, tailPoint2.x });
        const int32_t bottom = std::max({ tailTip.y, tailPoint1.y, tailPoint2.y });
        wedgeOrigin = { left, top };
        if (right - left <= 1 || bottom - top <= 1)
            return;
        auto wedge = std::make_unique<MemoryImage>();
        wedge->Create(right - left, bottom - top);
        wedge->hasAlpha = true;
        Graphics wedgeGraphics(wedge.get());
        wedgeGraphics.SetColor(Color(255, 255, 255, 96));
        const Point corners[] = { Point(tailTip.x - left, tailTip.y - top), Point(tailPoint1.x - left, tailPoint1.y - top),
                                  Point(tailPoint2.x - left, tailPoint2.y - top) };
        wedgeGraphics.PolyFill(corners, 3);
        cachedWedge = std::move(wedge);
    }
    if (cachedWedge != nullptr)
        g.DrawImage(cachedWedge.get(), wedgeOrigin.x - x, wedgeOrigin.y - y);
}

void MapDialog::Draw(Graphics& g)
{
    if (screen.IsZooming())
        return;
    g.PushState();
    g.ClearClipRect();
    DrawTail(g);
    g.PopState();
    SimpleDialog::Draw(g);
    if (zoomState == 0)
        DrawLevelTexts(g);
}

void MapDialog::DrawLevelTexts(Graphics& g)
{
    const MapPip* pip = screen.GetSelectedPip();
    if (pip == nullptr || pip->level == nullptr)
        return;
    const LevelDef& level = *pip->level;
    QuorvaneProfile& profile = screen.GetProfile();
    const int32_t score = screen.previewMode ? PreviewScore : profile.GetLevelScore(level.levelIndex);

    g.SetFont(FONT_MEDIUM);
    g.SetColor(TextColour);
    WriteCenteredLine(g, score == 0 ? 46 : 36,
                      FormatLocString(StringId::MapLevel, FormatNumber(level.levelIndex + 1, false)));

    if (level.stage >= 1 && level.stage <= MapScreen::StageCount && FONT_TINY != nullptr) {
        const int32_t firstName =
            profile.campaignIndex > 0 ? StringId::ExpertDinerBreakfast1 : StringId::DinerBreakfast1;
        const int32_t nameId = firstName + (level.stage - 1) * LevelsPerStage + level.numberInStage - 1;
        const DualString name = FormatLocString(StringId::MapLevelName, GetLocString(nameId));
        static const int32_t InsetsWithScore[] = { 36, 28, 22, 22 };
        static const int32_t InsetsWithout[] = { 24, 24, 24, 24 };
        const int32_t* lineInsets = score > 0 ? InsetsWithScore : InsetsWithout;
        g.SetFont(FONT_TINY);
        int32_t lineY = score > 0 ? 40 : 65;
        // The name flows line by line into the oval, each line narrower where the oval narrows.
        DualString rest = name;
        for (int32_t line = 0; line < 4 && !rest.Empty(); ++line) {
            const int32_t inset = lineInsets[line];
            const int32_t lineWidth = std::max(width - 2 * inset, 1);
            int32_t cut = rest.Length();
            while (cut > 0 && FONT_TINY->StringWidth(rest.Substr(0, cut)) > lineWidth) {
                int32_t space = cut - 1;
                while (space > 0 && rest.CharAt(space) != ' ')
                    --space;
                cut = space > 0 ? space : cut - 1;
            }
            if (cut <= 0)
                cut = 1;
            const DualString text = rest.Substr(0, cut);
            lineY += 12;
            WriteCenteredLine(g, lineY, text);
            rest = rest.Substr(cut);
            while (!rest.Empty() && rest.CharAt(0) == ' ')
                rest = rest.Substr(1);
        }
    }

    if (score > 0) {
        g.SetFont(FONT_SMALL);
        WriteCenteredLine(g, 96, FormatLocString(StringId::MapBest, FormatNumber(score, true)));
        const float rating = screen.previewMode ? PreviewRating : profile.GetLevelRating(level.levelIndex);
        const int32_t stars = std::min(static_cast<int32_t>(rating), 5);
        if (stars >= 1 && IMAGE_MAP_STAR != nullptr) {
            for (int32_t i = 0; i < stars; ++i)
                g.DrawImage(IMAGE_MAP_STAR, (width - 16 * stars) / 2 + 16 * i, 100);
        }
    }
}

BuildingButton::BuildingButton(int buttonId, MapScreen& owner)
    : ButtonWidget(buttonId, &owner)
    , screen(owner)
{
}

bool BuildingButton::IsPointVisible(int pointX, int pointY)
{
    return screen.FindPipAt(pointX + x, pointY + y, true) == nullptr;
}

void BuildingButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void BuildingButton::Draw(Graphics& /*g*/) {}

} // namespace Vorn
