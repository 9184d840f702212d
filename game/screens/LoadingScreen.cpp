/*
 * Runs the start-up sequence: a pause after a display mode switch, then the partner pictures or
 * the animated logo, then the loading bar, and last the main menu. Update advances one stage at a
 * time with counters that rise by one per call, and Draw chooses and animates its picture from the
 * same counters. A partnerDuration of 0 is the signal to both that no partner is left. The end of
 * loading is read from the application's loadingCompleted flag.
 */
#include "game/screens/LoadingScreen.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace Vorn {

namespace {

// Partner times, like the other lengths here, count updates of the screen and not milliseconds.
constexpr int32_t DefaultPartnerDuration = 200;
constexpr int32_t PartnerFade = 30;
constexpr int32_t BackgroundFadeIn = 20;
constexpr int32_t SlideInEnd = 40;
// Equal to SlideInEnd, so the thread is started when the bar has reached its place.
constexpr int32_t LoadingThreadStart = 40;
constexpr int32_t FadeOutLength = 10;
constexpr int32_t BarX = 252;
constexpr int32_t BarY = 444;
constexpr int32_t TextY = 439;
constexpr int32_t FillInsetX = 16;
constexpr int32_t FillY = 461;
constexpr int32_t FillWidth = 275;
constexpr const char* MakerLogoName = "_zumel";
constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

LoadingScreen::LoadingScreen(MyApp& application)
    : app(application)
{
    // The screen starts the loading thread itself, in UpdateLoading.
    app.autoStartLoadingThread = false;
    app.loadingSleep = false;
    // No pause when the full-screen mode is the desktop's own: nothing has to settle.
    const bool modeSwitch = !app.windowed && (app.display == nullptr || !app.display->MatchesDesktopSize());
    fullScreenDelay = modeSwitch ? app.GetInteger("FSDelay", 150) : 0;
    // With no partner at all the music starts at once; otherwise NextPartner starts it after the
    // last one.
    if (!LoadNextPartner())
        StartMusic();
    priority = 1;
    app.ResetUpdateTimer(false);
}

LoadingScreen::~LoadingScreen()
{
    RemoveAllWidgets(true, true);
    app.resourceManager->DeleteResources("LoadingScreen");
}

void LoadingScreen::StartMusic()
{
    if (app.loadingMusic)
        app.PlayLoadingMusic();
    else
        app.PlayNextSong();
}

bool LoadingScreen::LoadNextPartner()
{
    // Everything is reset before the lookup, so when no entry is found partnerDuration is 0 and
    // the loading bar takes over.
    partnerImage.reset();
    ++partnerIndex;
    partnerDuration = 0;
    partnerCounter = 0;
    makerLogo = false;
    // Entries are numbered, and the first missing or empty one ends the series, even if later
    // numbers exist.
    const std::string value = app.GetNarrowString("PartnerImage" + std::to_string(partnerIndex), "");
    if (value.empty())
        return false;
    std::string name = value;
    int32_t duration = DefaultPartnerDuration;
    // An entry is a name with an optional duration: "logo.png,300" shows logo.png for 300 updates.
    // A duration that is no number, below 1 or above 1000000 leaves the default of 200.
    const size_t comma = value.find(',');
    if (comma != std::string::npos) {
        name = value.substr(0, comma);
        const long given = std::strtol(value.c_str() + comma + 1, nullptr, 10);
        if (given >= 1 && given <= 1000000)
            duration = static_cast<int32_t>(given);
    }
    partnerDuration = duration;
    // The logo's name, in any letter case, selects the built-in animation and loads no file. A
    // name containing ".." is not loaded either; its turn still runs, as a black screen.
    if (DualString(name).CompareNoCase(DualString(MakerLogoName)) == 0) {
        makerLogo = true;
    } else if (name.find("..") == std::string::npos) {
        // Loose files are allowed for this one image only; pakOnly holds the inverse of the
        // earlier setting, so negating it below restores that setting.
        const bool pakOnly = !VornFileTablePak::GetLooseFilesAllowed();
        VornFileTablePak::SetLooseFilesAllowed(true);
        ImageLoadRequest request("properties/" + name, false);
        partnerImage.reset(app.GetImage(request, true, false));
        VornFileTablePak::SetLooseFilesAllowed(!pakOnly);
    }
    MarkDirty();
    app.ResetUpdateTimer(false);
    return true;
}

bool LoadingScreen::NextPartner()
{
    const bool more = LoadNextPartner();
    if (!more)
        StartMusic();
    return more;
}

void LoadingScreen::Update()
{
    GameScreen::Update();
    // Nothing else counts during the pause, so no part of a partner's fade-in is lost to it.
    if (fullScreenDelay > 0) {
        --fullScreenDelay;
        return;
    }
    // Hidden in full screen until the display has settled; shown once, for the whole run.
    if (!app.systemCursorShown) {
        app.systemCursorShown = true;
        app.platform->ShowCursor(true);
    }
    // UpdatePartner returns true even on the update that ends the last partner, so the loading
    // phase starts counting one update later.
    if (!UpdatePartner())
        UpdateLoading();
}

bool LoadingScreen::UpdatePartner()
{
    if (partnerDuration <= 0)
        return false;
    ++partnerCounter;
    if (makerLogo) {
        if (partnerCounter == 1)
            app.loadingSleep = false;
        MarkDirty();
        if (partnerCounter == 10 || partnerCounter == 40)
            app.PlaySample(SOUND_RIGHTCLICK_COMPLETE);
        else if (partnerCounter == 60)
            app.PlaySample(SOUND_ZUMEL_BOING);
    } else if (partnerCounter > PartnerFade + 5 && partnerCounter < partnerDuration - PartnerFade) {
        // The picture stands still.
        if (!app.loadingCompleted.load())
            app.loadingSleep = true;
    } else {
        // With a duration of 200 this branch runs for counts up to 35 and from 170 on, where the
        // fades need a redraw at each step. In between the picture is still, and nothing is marked
        // dirty.
        app.loadingSleep = false;
        MarkDirty();
    }
    // NextPartner runs only once the time is up. If it finds no further entry and loading has
    // already finished, the menu opens directly and the bar is skipped.
    if (partnerCounter >= partnerDuration && !NextPartner() && app.loadingCompleted.load())
        app.ShowMainMenuAfterLoading();
    return true;
}

void LoadingScreen::UpdateLoading()
{
    ++loadingPhase;
    // The phase passes this value once, and the flag keeps a thread that is already running from
    // being started again.
    if (loadingPhase == LoadingThreadStart && !app.loadingThreadStarted) {
        app.loadingSleep = true;
        app.StartLoadingThread();
    }
    // Zero means loading was not yet seen to finish. The flag moves it to 1, and from then on each
    // update adds one until it exceeds 10 and the menu is shown.
    if (fadeOut == 0) {
        if (app.loadingCompleted.load())
            fadeOut = 1;
        MarkDirty();
        return;
    }
    ++fadeOut;
    if (fadeOut > FadeOutLength) {
        app.Redraw(false);
        app.ShowMainMenuAfterLoading();
        return;
    }
    MarkDirty();
}

void LoadingScreen::KeyChar(char16_t /*character*/) {}

void LoadingScreen::Draw(Graphics& g)
{
    // The tests follow the order of the stages in Update, so the picture matches the counter that
    // is running.
    if (fullScreenDelay > 0) {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, width, height);
    } else if (partnerDuration <= 0) {
        DrawLoading(g);
    } else if (makerLogo) {
        DrawLogo(g);
    } else {
        DrawPartnerImage(g);
    }
}

void LoadingScreen::DrawBackground(Graphics& g)
{
    // Draws directly in 3D, or when the target is the cached picture itself. The second test ends
    // the recursion from the call below that fills the cache.
    if (g.is3D || (cachedBackground != nullptr && g.destImage == cachedBackground.get())) {
        if (IMAGE_MM_BACKGROUND != nullptr)
            g.DrawImage(IMAGE_MM_BACKGROUND, 0, 0);
        g.SetColor(Color(0, 0, 0, 128));
        g.FillRect(0, 0, width, height);
        return;
    }
    if (cachedBackground == nullptr) {
        // The display's own kind of image, so that the picture blends as the screen would.
        std::unique_ptr<MemoryImage> picture;
        if (DDImage* displayImage = app.CreateDisplayImage())
            picture.reset(displayImage);
        else
            picture = std::make_unique<MemoryImage>(&app);
        picture->Create(ScreenWidth, ScreenHeight);
        // The member must be set before the inner DrawBackground call, which recognises its target
        // by comparing it with this pointer; otherwise that call would start building another
        // picture.
        cachedBackground = std::move(picture);
        Graphics inner(cachedBackground.get());
        // Opaque, and known to be, before anything is drawn on it, as the screen is: so the
        // drawing blends exactly as on the screen, and the picture is copied onto the screen
        // rather than blended.
        inner.SetColor(Color(0, 0, 0));
        inner.FillRect(0, 0, ScreenWidth, ScreenHeight);
        cachedBackground->CommitBits();
        DrawBackground(inner);
        cachedBackground->CommitBits();
        app.ResetUpdateTimer(false);
    }
    g.DrawImage(cachedBackground.get(), 0, 0);
}

void LoadingScreen::DrawLoading(Graphics& g)
{
    DrawBackground(g);
    const int32_t n = loadingPhase;
    if (n < BackgroundFadeIn) {
        // A black cover that thins out: phase 0 is fully black, phase 5 has alpha 192, and from
        // phase 20 there is none.
        g.SetColor(Color(0, 0, 0, 255 - n * 255 / BackgroundFadeIn));
        g.FillRect(0, 0, width, height);
        return;
    }
    Image* bar = IMAGE_LOADING_LOADINGBAR;
    Font* font = FONT_TITLE;
    if (bar == nullptr || font == nullptr)
        return;
    const DualString text = GetLocString(StringId::Loading);
    const int32_t textWidth = font->StringWidth(text);
    const int32_t textRestX = BarX + (bar->GetWidth() - textWidth) / 2;
    int32_t barX = BarX;
    int32_t textX = textRestX;
    int32_t alpha = 255;
    if (n < SlideInEnd) {
        // During phases 20 to 39 the bar comes in from the right edge while the text comes from
        // just outside the left one.
        barX = TweenInt(n - BackgroundFadeIn, width, BarX, SlideInEnd - BackgroundFadeIn);
        textX = TweenInt(n - BackgroundFadeIn, -textWidth, textRestX, SlideInEnd - BackgroundFadeIn);
    } else if (fadeOut > 0) {
        // Step 1 gives 230, step 5 gives 128, and step 10 gives 0, where nothing but the
        // background is left to draw.
        alpha = 255 - fadeOut * 255 / FadeOutLength;
        if (alpha <= 0)
            return;
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
    }
    g.DrawImage(bar, barX, BarY);
    if (IMAGE_LOADING_LOADINGBAR_FILL != nullptr) {
        const double progress = std::clamp(app.GetLoadingThreadProgress(), 0.0, 1.0);
        // Half the progress fills 137 of the 275 pixels. The fill's x is taken from barX, so it
        // travels with the bar while that slides in.
        const int32_t fillWidth = static_cast<int32_t>(progress * FillWidth);
        if (fillWidth > 0)
            g.DrawImageBox(Rect(barX + FillInsetX, FillY, fillWidth, IMAGE_LOADING_LOADINGBAR_FILL->GetHeight()),
                           IMAGE_LOADING_LOADINGBAR_FILL);
    }
    // Reset before the text, which carries the alpha in its own colour, and so that later images
    // are not tinted.
    g.SetColorizeImages(false);
    g.SetFont(font);
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawString(text, textX, TextY);
}

void LoadingScreen::DrawPartnerImage(Graphics& g)
{
    if (partnerImage == nullptr) {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, width, height);
        return;
    }
    // With a duration of 200, counts 15 and 185 both give alpha 127, and 30 to 170 give 255.
    const int32_t c = partnerCounter;
    const int32_t d = partnerDuration;
    int32_t alpha = 255;
    if (c < PartnerFade)
        alpha = c * 255 / PartnerFade;
    else if (c > d - PartnerFade)
        alpha = (d - c) * 255 / PartnerFade;
    alpha = std::clamp(alpha, 0, 255);
    if (alpha > 0)
        g.DrawImage(partnerImage.get(), 0, 0);
    // The picture itself is drawn opaque; the fade is black laid over it, with alpha 128 when the
    // picture's is 127.
    if (alpha < 255) {
        g.SetColor(Color(0, 0, 0, 255 - alpha));
        g.FillRect(0, 0, width, height);
    }
}

void LoadingScreen::DrawLogo(Graphics& g)
{
    const int32_t c = partnerCounter;
    const int32_t d = partnerDuration;
    // The ground rises from black to white over 30 counts and falls at the end: with a duration of
    // 200, count 180 gives 242 and count 199 gives 0.
    int32_t grey = 255;
    if (c < PartnerFade)
        grey = c * 255 / PartnerFade;
    else if (c > d - 21)
        grey = std::max((d - c - 1) * 255 / 20, 0);
    g.SetColor(Color(grey, grey, grey));
    g.FillRect(0, 0, width, height);
    Image* maker = IMAGE_LOADING_ZUMEL_ZUMEL;
    Image* games = IMAGE_LOADING_ZUMEL_GAMES;
    Image* person = IMAGE_LOADING_ZUMEL_PERSON;
    if (maker == nullptr || games == nullptr || person == nullptr)
        return;
    const float makerWidth = static_cast<float>(maker->GetWidth());
    const int32_t makerHeight = maker->GetHeight();
    // The first picture slides from just outside the left edge to x 144 during counts 0 to 15; the
    // second follows from the right edge to x 394 during counts 30 to 45.
    const float u = Clamp01(static_cast<float>(c) / 15.0f);
    const int32_t makerX = static_cast<int32_t>(-makerWidth + u * (144.0f + makerWidth));
    const float w = Clamp01(static_cast<float>(c - 30) / 15.0f);
    const int32_t gamesX = static_cast<int32_t>(static_cast<float>(width) - w * static_cast<float>(width - 394));
    const int32_t gamesAngle = TweenInt2(c - 60, 0, -20, 0, 10, 10);
    // The figure falls during counts 50 to 60 and lands as the last sample plays. Its bottom edge
    // then lies at makerHeight + 180, just above the second picture, and both TweenInt2 movements
    // count from that moment.
    const float k = Clamp01(static_cast<float>(c - 50) / 10.0f);
    const int32_t personX = maker->GetWidth() + 134;
    const int32_t personY = static_cast<int32_t>(static_cast<float>(-person->GetHeight()) +
                                                 k * static_cast<float>(makerHeight + 180)) +
                            TweenInt2(c - 60, 0, 25, 0, 8, 8);
    if (c > d - 20) {
        // The pictures vanish before the ground does: with a duration of 200, count 181 gives
        // alpha 229 and count 190 gives 0, while the grey still has ten counts to go.
        const int32_t alpha = (d - c - 10) * 255 / 10;
        if (alpha < 1)
            return;
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, std::min(alpha, 255)));
    }
    g.DrawImage(maker, makerX, 186);
    // The angle is in degrees and is converted to radians for the call; at 0 the plain drawing is
    // used.
    if (gamesAngle != 0)
        g.DrawImageRotated(games, gamesX, makerHeight + 181, gamesAngle * 3.1415927 / 180.0);
    else
        g.DrawImage(games, gamesX, makerHeight + 181);
    g.DrawImage(person, personX, personY);
    g.SetColorizeImages(false);
}

} // namespace Vorn
