/*
 * Shows one chapter of the story panel by panel: a plain screen with a skip link, and over it a
 * dialog that the screen creates when it is added to the widget manager. SetPanel turns the story
 * parser's entries for a chapter and panel into a picture, captions and bubbles, and drawing works
 * from that stored state. The arrows, the cheat keys and a reread story file therefore all go
 * through SetPanel again. Bubbles get their place once, when the panel is built, captions anew at
 * each drawing. The last panel's next button and the skip link both end in FinishStory, which
 * picks the following screen.
 */
#include "game/screens/StoryScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/StoryParser.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/HyperlinkWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Vorn {

namespace {

constexpr int32_t SkipLinkId = 0;
// The back arrow can share id 0 with the skip link because they report to different listeners: the
// arrows to StoryDialog, the link to StoryScreen.
constexpr int32_t BackButtonId = 0;
constexpr int32_t NextButtonId = 1;
constexpr int32_t FooterButtonId = 1000;
constexpr int32_t ArrowMinWidth = 150;
constexpr int32_t FooterButtonWidth = 165;
constexpr int32_t LastChapter = 8;
// The saucer's window shows from this panel of the last chapter on.
constexpr int32_t SaucerWindowPanel = 8;
constexpr int32_t LineSpacing = 17;
constexpr int32_t BubbleArea = 300;
// px1 chooses a bubble's tails. Above 0 it is the x of the first tail on the top or bottom edge;
// -1 puts a pointer at the left side, -2 at both sides, -3 at the right. This default matches none
// of these.
constexpr int32_t NoTail = -10;
// The clock reads 21:40 on a chapter's first panel and five minutes later on each next one.
constexpr float ClockStartMinutes = 1300.0f;
constexpr float ClockMinutesPerPanel = 5.0f;
constexpr float Pi = 3.14159265358979f;
// The middle of the clock face on the office picture.
constexpr int32_t ClockMiddleX = 325;
constexpr int32_t ClockMiddleY = 41;
constexpr char16_t CtrlR = 18;
// The eyes rest open for 300 to 600 ticks between blinks, ten ticks a cel.
constexpr int32_t EyePause = 300;
constexpr int32_t EyeCelTicks = 10;
const char* const AliensScene = "!aliens";
const char* const ClockPicture = "chefbot_office";

int32_t Attribute(const StoryElement& entry, const char* name, int32_t defaultValue)
{
    return entry.element.GetInt(name, defaultValue);
}

int32_t WrappedHeight(int32_t width, const DualString& text)
{
    // A Graphics with no image behind it is enough for measuring. Font and spacing must stay the
    // ones DrawBubble and DrawText write with, or the boxes would no longer fit their words.
    Graphics measure;
    measure.SetFont(FONT_MEDIUM);
    return measure.GetWordWrappedHeight(width, text, LineSpacing);
}

bool IsClockPicture(const std::string& name)
{
    std::string stem = GetFileName(name, true);
    // Names compare without regard to letter case. Each character goes through unsigned char
    // because tolower is undefined for negative values.
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return stem == ClockPicture;
}

} // namespace

SharedImageRef LoadSharedPicture(MyApp& app, const std::string& path)
{
    std::string resolved;
    std::string error;
    // An empty path, or one that ResolveDataPath refuses, ends in a null handle, so callers test
    // IsNull before they use the image.
    if (path.empty() || !ResolveDataPath(path, AddTrailingSlash(DataFolder), resolved, error))
        return SharedImageRef();
    ImageLoadRequest request(resolved, false);
    SharedImageRef shared;
    bool created = false;
    app.GetSharedImage(shared, request, "", created, true);
    MemoryImage* image = shared.GetImage();
    // Only the call that created the shared image commits its bits, and only when there are
    // pixels; a later request for the same picture takes the image as it stands.
    if (created && image != nullptr && image->HasImageData())
        image->CommitBits();
    return shared;
}

void DrawPictureFrame(Graphics& g, const Rect& picture)
{
    // The frame reaches 9 pixels out at the left and top and 12 at the right and bottom, hence the
    // 21: a 400 by 300 picture at (100, 110) gets a box at (91, 101) of 421 by 321.
    if (IMAGE_DIALOG_INNER_WINDOW != nullptr)
        g.DrawImageBox(Rect(picture.x - 9, picture.y - 9, picture.width + 21, picture.height + 21), IMAGE_DIALOG_INNER_WINDOW);
}

StoryText::StoryText(const StoryElement& entry)
    : text(entry.text)
    , x(Attribute(entry, "x", 0))
    , y(Attribute(entry, "y", 0))
    , valign(Attribute(entry, "valign", 0))
    , width(Attribute(entry, "width", 0))
    , color(Attribute(entry, "color", 0))
    , outlineColor(Attribute(entry, "outlinecolor", 0))
    , justify(Attribute(entry, "justify", -1))
    , tint(entry.element.GetBool("tint", false))
{
}

StoryBubble::StoryBubble(const StoryElement& entry)
    : text(entry.text)
    , x(Attribute(entry, "x", 0))
    , y(Attribute(entry, "y", 0))
    , width(Attribute(entry, "width", 300))
    , height(Attribute(entry, "height", 0))
    , justify(Attribute(entry, "justify", 0))
    , px1(Attribute(entry, "px1", NoTail))
    , px2(Attribute(entry, "px2", 0))
    , px3(Attribute(entry, "px3", 0))
    , py(Attribute(entry, "py", 0))
    , valign(Attribute(entry, "valign", -1))
{
    // A positive pymid sets both the height the pointer aims at and, further down, the bubble's
    // own middle: with pymid 100 and height 51 the top lands at 100 - 25 = 75. That second step
    // has to wait until the height is known.
    const int32_t pymid = Attribute(entry, "pymid", 0);
    if (pymid > 0)
        py = pymid;
    // A py without a px1 still asks for a pointer, which then goes on the left side.
    if (py > 0 && px1 == NoTail)
        px1 = -1;
    // Height 0 means fit to the text. The words wrap 20 pixels narrower than the bubble, at 280
    // for the default 300, and 5 + 12 pixels are added for the insets, so a text 34 high gives 51.
    // Where px1 is negative, a text no higher than one line gets 10 more: 15 high gives 42.
    if (height == 0) {
        const int32_t textHeight = WrappedHeight(width - 2 * StoryTextInset::Side, text);
        const int32_t lineHeight = FONT_MEDIUM != nullptr ? FONT_MEDIUM->GetHeight() : 0;
        const int32_t fitted = textHeight + StoryTextInset::Top + StoryTextInset::Bottom;
        if (px1 >= 0) {
            height = fitted;
        } else if (textHeight > lineHeight) {
            height = fitted;
            px2 = 0;
        } else {
            // One line sits lower in a taller bubble.
            height = fitted + 10;
            // With a negative px1, px2 is no tail position and carries a shift of the words
            // instead. TextRect subtracts it, so -5 moves the line down by 5, half of the 10
            // pixels added.
            px2 = -5;
        }
    }
    if (pymid > 0)
        y = pymid - height / 2;
    else if (px1 < 0 && py == 0)
        py = y + height / 2;
    // With valign 1 the given y is the gap under the bubble: y 20 and height 51 give 300 - 51 - 20
    // = 229.
    if (valign == 1)
        y = BubbleArea - height - y;
}

Rect StoryBubble::TextRect() const
{
    Rect words(x + StoryTextInset::Side, y + StoryTextInset::Top, width - 2 * StoryTextInset::Side,
               height - StoryTextInset::Top - StoryTextInset::Bottom);
    if (px1 < 0 && px2 < 0)
        words.y -= px2;
    return words;
}

StoryDialog::StoryDialog(MyApp& application, bool replay)
    : SimpleDialog(DialogId, false, GetLocString(StringId::StoryTitle), DualString(""),
                   GetLocString(StringId::StoryContinue), 3)
    , app(application)
    , isReplay(replay)
    , nextButton(MakeArrowButton(NextButtonId, this, false))
    , backButton(MakeArrowButton(BackButtonId, this, true))
{
    if (yesButton != nullptr)
        yesButton->SetVisible(false);
    const QuorvaneProfile* profile = app.GetCurrentProfile();
    // A missing profile counts as the first campaign. The flag decides whether the closing scene
    // can show the saucer's window.
    secondCampaign = profile != nullptr && profile->campaignIndex == 1;
    const int32_t arrowWidth = std::max({ backButton->width, nextButton->width, ArrowMinWidth });
    backButton->Resize(backButton->x, backButton->y, arrowWidth, backButton->height);
    nextButton->Resize(nextButton->x, nextButton->y, arrowWidth, nextButton->height);
    AddWidget(backButton.get());
    AddWidget(nextButton.get());
    width = DialogWidth;
    height = DialogHeight;
}

StoryDialog::~StoryDialog()
{
    // The arrow buttons belong to unique_ptr members, which are destroyed before the base class
    // is. Taking them out here keeps the base from holding pointers to deleted widgets.
    RemoveAllWidgets(false, false);
}

void StoryDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    // The footer button is placed in the coordinates the dialog itself is placed in, so newX is
    // added. The arrows are the dialog's children and count from its own corner.
    if (yesButton != nullptr)
        yesButton->Resize(newX + (newWidth - FooterButtonWidth) / 2, yesButton->y, FooterButtonWidth, yesButton->height);
    const int32_t rowY = newHeight - backButton->height - innerInsets.bottom;
    backButton->Resize(innerInsets.left + 5, rowY, backButton->width, backButton->height);
    nextButton->Resize(newWidth - nextButton->width - innerInsets.right - 5, rowY, nextButton->width, nextButton->height);
}

// Rebuilds what the dialog shows. The previous panel's state is cleared first, so a panel the
// parser does not know leaves the dialog empty with a count of 1, and the next button then ends
// the chapter. Called with the current chapter and panel, it reloads them in place.
void StoryDialog::SetPanel(int32_t newChapter, int32_t newPanel)
{
    MarkDirty();
    chapter = newChapter;
    panel = newPanel;
    picture = nullptr;
    panelCount = 1;
    bubbles.clear();
    texts.clear();
    closingScene = false;
    clockShown = false;
    // Panel 4, for example, gives 1300 + 5 * 4 = 1320 minutes, which is 22:00.
    clockMinutes = ClockStartMinutes + ClockMinutesPerPanel * static_cast<float>(panel);
    const StoryParser& story = app.GetStoryParser();
    if (const StoryPanel* entries = story.GetPanel(chapter, panel)) {
        panelCount = story.GetPanelCount(chapter);
        for (const RefPtr<StoryElement>& entry : *entries) {
            // The closing scene replaces the panel's drawing, so after it no picture is loaded.
            if (picture == nullptr && !closingScene && !entry->imageName.empty()) {
                if (entry->imageName == AliensScene) {
                    closingScene = true;
                    PrepareClosingScene();
                } else {
                    clockShown = IsClockPicture(entry->imageName);
                    const std::string path = StoryPicturePath(entry->imageName);
                    if (!path.empty()) {
                        // A null handle leaves picture unset, so the next entry that names an
                        // image gets its turn. Once one has loaded, later image names on the panel
                        // are passed over.
                        const SharedImageRef shared = LoadSharedPicture(app, path);
                        if (!shared.IsNull()) {
                            picture = shared.GetImage();
                            // The picture member is a bare pointer; this stored handle is what
                            // keeps the image alive after the local one is gone.
                            pictures[path] = shared;
                        }
                    }
                }
            }
            // An entry of any kind other than text becomes a bubble.
            if (entry->kind == StoryElement::KindText)
                texts.emplace_back(*entry);
            else
                bubbles.emplace_back(*entry);
        }
        if (yesButton != nullptr)
            yesButton->label = GetLocString(panelCount > 1 ? StringId::StoryNext : StringId::StoryContinue);
    }
    // A picture may have taken long to load; that is no time for the game to catch up on.
    app.ResetUpdateTimer(false);
    backButton->SetVisible(panel > 0);
    nextButton->SetVisible(true);
}

bool StoryDialog::IsBackShown() const
{
    return backButton->visible;
}

void StoryDialog::PrepareClosingScene()
{
    // Several closing panels may follow one another, and the eyes and the drifting space go on
    // from panel to panel instead of starting again. The flag is set before the load, so a failed
    // load is reported once and not tried again by this dialog.
    if (closingScenePrepared)
        return;
    closingScenePrepared = true;
    if (!app.resourceManager->LoadResources("StoryEnd") || !ExtractResourcesByName(*app.resourceManager, "StoryEnd"))
        app.ShowResourceError(true);
    eyes[0].SetImage(IMAGE_STORYEND_ALIEN_LEFT_EYES, 70, 103);
    eyes[1].SetImage(IMAGE_STORYEND_ALIEN_CENTER_EYES, 207, 119);
    eyes[2].SetImage(IMAGE_STORYEND_ALIEN_RIGHT_EYES, 344, 109);
    for (AnimHelper& eye : eyes)
        eye.SetAnimation("pingpong", EyePause, EyePause, EyeCelTicks);
    spaceOffset = 0.0f;
}

// Chooses the next screen from the chapter and the replay flag. The last chapter leads to the
// credits even in a replay, and chapter 0 to the begin-level screen unless it is a replay.
// Otherwise the number handed on is the following chapter, 4 after chapter 3, or -1 in a replay.
void StoryDialog::FinishStory()
{
    if (chapter == LastChapter) {
        app.TransitionToCredits(isReplay, 0);
    } else if (chapter == 0 && !isReplay) {
        app.TransitionToBeginLevel();
    } else {
        app.TransitionToMapOrStory(false, isReplay || chapter < 1 ? -1 : chapter + 1);
    }
}

void StoryDialog::ButtonDepress(int id)
{
    if (id == NextButtonId || id == FooterButtonId) {
        // Panels count from 0: in a chapter of five, next on panel 4 finds 4 + 1 >= 5 and ends the
        // chapter.
        if (panel + 1 >= panelCount) {
            FinishStory();
            return;
        }
        SetPanel(chapter, panel + 1);
        return;
    }
    // Any other id is taken as the back arrow; on the first panel it just builds that panel again.
    SetPanel(chapter, panel > 0 ? panel - 1 : panel);
}

void StoryDialog::KeyChar(char16_t character)
{
    // Without cheat mode a character is dropped here and is not handed to SimpleDialog.
    if (!IsCheatMode())
        return;
    // The keys count from one and the chapters from zero, so 1 opens chapter 0 and 9 opens chapter
    // 8, the last.
    if (character >= u'1' && character <= u'9') {
        SetPanel(static_cast<int32_t>(character - u'1'), 0);
        return;
    }
    switch (character) {
    case CtrlR:
        SetPanel(chapter, 0);
        break;
    case u'r':
        SetPanel(chapter, panel);
        break;
    case u'm':
        if (panel > 0)
            SetPanel(chapter, panel - 1);
        break;
    case u'n':
        if (panel + 1 < panelCount)
            SetPanel(chapter, panel + 1);
        break;
    case u'e':
        secondCampaign = !secondCampaign;
        SetPanel(chapter, 0);
        break;
    case u'q':
        app.TransitionToMainMenu();
        break;
    default:
        break;
    }
}

void StoryDialog::Update()
{
    SimpleDialog::Update();
    // The story file was read again: the panel takes its new words and pictures.
    if (TextsChangedFlag)
        SetPanel(chapter, panel);
    // Only the closing scene has moving parts, and they rest while the game is minimized or has
    // lost the focus.
    if (!closingScene || !app.hasFocus || app.minimized)
        return;
    for (AnimHelper& eye : eyes) {
        if (eye.Update())
            MarkDirty();
    }
    // At 0.2 pixels an update the space moves a whole pixel about every fifth time. Comparing the
    // whole parts keeps the updates between from asking for a redraw.
    const auto before = static_cast<int32_t>(spaceOffset);
    spaceOffset += 0.2f;
    if (static_cast<int32_t>(spaceOffset) != before)
        MarkDirty();
}

int32_t StoryDialog::PanelWidth() const
{
    return picture != nullptr ? picture->width : EmptyPanelWidth;
}

int32_t StoryDialog::PanelHeight() const
{
    return picture != nullptr ? picture->height : EmptyPanelHeight;
}

void StoryDialog::Draw(Graphics& g)
{
    SimpleDialog::Draw(g);
    if (closingScene) {
        DrawClosingScene(g);
        return;
    }
    DrawPicture(g);
    const int32_t left = (width - PanelWidth()) / 2;
    // Bubbles count from a point 10 pixels below the picture's top left corner, while LayOutText
    // gives captions in dialog coordinates, so the shift is undone before the captions are drawn.
    g.Translate(left, PanelTop + 10);
    for (const StoryBubble& bubble : bubbles)
        DrawBubble(g, bubble);
    g.Translate(-left, -(PanelTop + 10));
    for (const StoryText& text : texts)
        DrawText(g, text);
}

void StoryDialog::DrawPicture(Graphics& g)
{
    if (picture == nullptr)
        return;
    const int32_t w = picture->width;
    const int32_t h = picture->height;
    const int32_t left = (width - w) / 2;
    DrawPictureFrame(g, Rect(left, PanelTop, w, h));
    g.DrawImage(picture, left, PanelTop);
    if (clockShown && IMAGE_STORY_CLOCK_HOUR != nullptr && IMAGE_STORY_CLOCK_MINUTE != nullptr) {
        // The hands' pictures point up from their centres, which they turn about: each is placed
        // by its centre on the middle of the clock face, so that the two hands meet there.
        const double hours = static_cast<double>(clockMinutes) / 60.0;
        Image* hour = IMAGE_STORY_CLOCK_HOUR;
        Image* minute = IMAGE_STORY_CLOCK_MINUTE;
        // The hour hand makes one turn in 12 hours and the minute hand one in each hour; whole
        // turns drop out. At 1300 minutes hours is 21.67: the hour hand stands two thirds of the
        // way from 9 to 10, the minute hand two thirds round the face, at 40 minutes.
        g.DrawImageRotated(hour, left + ClockMiddleX - hour->width / 2, PanelTop + ClockMiddleY - hour->height / 2,
                           -2.0 * Pi * hours / 12.0);
        g.DrawImageRotated(minute, left + ClockMiddleX - minute->width / 2, PanelTop + ClockMiddleY - minute->height / 2,
                           -2.0 * Pi * hours);
    }
}

void StoryDialog::DrawBubble(Graphics& g, const StoryBubble& bubble) const
{
    g.SetFont(FONT_MEDIUM);
    g.SetColor(Color(0x202020));
    if (IMAGE_STORY_SPEECHBUBBLE != nullptr)
        g.DrawImageBox(Rect(bubble.x, bubble.y, bubble.width, bubble.height), IMAGE_STORY_SPEECHBUBBLE);
    // Side pointers are centred on py and overlap the bubble by 8 pixels, so that they join its
    // edge. NoTail passes both tests and draws none.
    if (bubble.px1 < 0) {
        Image* left = IMAGE_STORY_SPEECHBUBBLE_POINTER_LEFT;
        Image* right = IMAGE_STORY_SPEECHBUBBLE_POINTER_RIGHT;
        if ((bubble.px1 == -1 || bubble.px1 == -2) && left != nullptr)
            g.DrawImage(left, bubble.x - left->width + 8, bubble.py - left->height / 2);
        if ((bubble.px1 == -2 || bubble.px1 == -3) && right != nullptr)
            g.DrawImage(right, bubble.x + bubble.width - 8, bubble.py - right->height / 2);
    } else if (bubble.px1 > 0) {
        // The sign of py picks the edge: negative puts the tails on top pointing up, otherwise
        // they hang from the bottom. Up to three are drawn, and a position of 0 means that one is
        // not used.
        Image* tail = bubble.py < 0 ? IMAGE_STORY_SPEECHBUBBLE_POINTER_UP : IMAGE_STORY_SPEECHBUBBLE_POINTER_DOWN;
        const int32_t tailY = bubble.py < 0 ? bubble.y - 13 : bubble.y + bubble.height - 8;
        if (tail != nullptr) {
            for (const int32_t at : { bubble.px1, bubble.px2, bubble.px3 }) {
                if (at != 0)
                    g.DrawImage(tail, at - tail->width / 2, tailY);
            }
        }
    }
    g.SetColor(Color(0x202020));
    g.WriteWordWrapped(bubble.TextRect(), bubble.text, LineSpacing, bubble.justify);
}

// Works out a caption's place from the picture's edges, with 0 for x, y or width meaning the
// margin. In a 600 wide dialog without a picture, left is (600 - 475) / 2 = 62, so a plain caption
// starts at 72 and wraps at 455. A tinted one starts at 82 and wraps at 435, which leaves its box
// 10 pixels inside on both sides.
Rect StoryDialog::LayOutText(const StoryText& text) const
{
    const int32_t w = PanelWidth();
    const int32_t h = PanelHeight();
    const int32_t left = (width - w) / 2;
    int32_t marginLeft = left + 10;
    int32_t marginRight = left + w - 10;
    int32_t top = PanelTop;
    // A tinted caption's box stands 10 pixels inside the picture; its words keep inside the box.
    if (text.tint) {
        marginLeft = left + 10 + StoryTextInset::Side;
        marginRight = left + w - 10 - StoryTextInset::Side;
        if (text.y == 0)
            top = PanelTop + 8 + StoryTextInset::Top;
    }
    const int32_t tx = text.x == 0 ? marginLeft : left + text.x;
    int32_t ty = text.y == 0 ? top : PanelTop + text.y;
    int32_t tw = text.width;
    if (tw == 0) {
        tw = marginRight - tx;
    } else if (tw < 0 && text.tint) {
        // A negative width on a tinted caption fits the box to the words: a text 100 wide with
        // width -20 wraps at 120, but not beyond the right margin.
        const int32_t own = FONT_MEDIUM != nullptr ? FONT_MEDIUM->StringWidth(text.text) : 0;
        tw = std::min(own - tw, marginRight - tx);
    }
    const int32_t th = WrappedHeight(tw, text.text);
    // With valign 1, y counts up from the picture's bottom. A tinted caption's words end 16 pixels
    // above that point and its box reaches 8 below them, so 8 stay free under the box. The text
    // height must be known first, and it depends on the wrap width.
    if (text.valign == 1)
        ty = PanelTop + h - text.y - th - (text.tint ? 8 + StoryTextInset::CaptionBottom : 11);
    return Rect(tx, ty, tw, th);
}

Rect StoryDialog::CaptionBox(const StoryText& text) const
{
    if (!text.tint)
        return Rect();
    const Rect words = LayOutText(text);
    return Rect(words.x - StoryTextInset::Side, words.y - StoryTextInset::Top, words.width + 2 * StoryTextInset::Side,
                words.height + StoryTextInset::Top + StoryTextInset::CaptionBottom);
}

void StoryDialog::DrawText(Graphics& g, const StoryText& text) const
{
    const Rect place = LayOutText(text);
    g.SetFont(FONT_MEDIUM);
    if (text.tint && IMAGE_STORY_SPEECHBUBBLE != nullptr)
        g.DrawImageBox(CaptionBox(text), IMAGE_STORY_SPEECHBUBBLE);
    // An outline colour of -1 means no shadow and 0 the translucent black default. The shadow is
    // written first, 2 pixels down and to the right, so that the words cover it.
    if (!text.tint && text.outlineColor != -1) {
        g.SetColor(text.outlineColor == 0 ? Color(0, 0, 0, 150) : Color(text.outlineColor));
        g.WriteWordWrapped(Rect(place.x + 2, place.y + 2, place.width, 0), text.text, LineSpacing, text.justify);
    }
    if (text.tint)
        g.SetColor(Color(0x202020));
    else
        g.SetColor(text.color == 0 ? Color(0xFFFFFF) : Color(text.color));
    g.WriteWordWrapped(Rect(place.x, place.y, place.width, 0), text.text, LineSpacing, text.justify);
}

void StoryDialog::DrawClosingScene(Graphics& g)
{
    Image* background = IMAGE_STORYEND_BACKGROUND;
    if (background == nullptr)
        return;
    const int32_t left = (width - background->width) / 2;
    DrawPictureFrame(g, Rect(left, PanelTop, background->width, background->height));
    // The clip holds the drifting space, which is drawn past the scene's edges, inside the
    // background's area. PopState undoes both the shift and the clip.
    g.PushState();
    g.Translate(left, PanelTop);
    g.ClipRect(0, 0, background->width, background->height);
    if (Image* space = IMAGE_STORYEND_SPACE) {
        // The offset wraps at the picture's width, and the second copy fills the room that opens
        // at the left as the first drifts right: with a width of 400 and an offset of 30 they
        // start at 68 and -333.
        const int32_t shift = static_cast<int32_t>(spaceOffset) % space->width;
        g.DrawImage(space, shift + 38, 27);
        g.DrawImage(space, shift + 38 - space->width - 1, 27);
    }
    // The order is the depth: space, background, saucer window, eyes, bubbles.
    g.DrawImage(background, 0, 0);
    if (chapter == LastChapter && panel >= SaucerWindowPanel && !secondCampaign && IMAGE_STORYEND_SAUCERWINDOW != nullptr)
        g.DrawImage(IMAGE_STORYEND_SAUCERWINDOW, 331, 21);
    for (AnimHelper& eye : eyes)
        eye.Draw(g);
    for (const StoryBubble& bubble : bubbles)
        DrawBubble(g, bubble);
    g.PopState();
}

StoryScreen::StoryScreen(MyApp& application, int32_t storyChapter, bool replay)
    : app(application)
    , isReplay(replay)
    , chapter(storyChapter)
{
    if (QuorvaneProfile* profile = app.GetCurrentProfile())
        profile->SetStoryFlag(false);
    skipLink = std::make_unique<HyperlinkWidget>(SkipLinkId, this);
    skipLink->label = GetLocString(StringId::StorySkip);
    skipLink->SetFont(FONT_MEDIUM);
    skipLink->color = Color(0xFFFFFF);
    skipLink->overColor = Color(0x88FF88);
    skipLink->underlineOffset = -2;
    const int32_t linkWidth = skipLink->GetLabelWidth();
    const int32_t linkHeight = (FONT_MEDIUM != nullptr ? FONT_MEDIUM->GetHeight() : 0) + 20;
    if (const DialogSkin* skin = GetCurrentDialogSkin())
        skipLink->clickSoundId = skin->buttonClickSoundId;
    skipLink->Resize(780 - linkWidth, 590 - linkHeight, linkWidth, linkHeight);
    AddWidget(skipLink.get());
    if (!app.resourceManager->LoadResources("Story") || !ExtractResourcesByName(*app.resourceManager, "Story"))
        app.ShowResourceError(true);
}

StoryScreen::~StoryScreen()
{
    RemoveAllWidgets(false, false);
}

void StoryScreen::AddedToManager(WidgetManager* theManager)
{
    GameScreen::AddedToManager(theManager);
    auto* dialog = new StoryDialog(app, isReplay);
    dialog->Resize((app.width - StoryDialog::DialogWidth) / 2, 20, StoryDialog::DialogWidth, StoryDialog::DialogHeight);
    // The panel is built before the dialog is handed to the app, so it has content from its first
    // drawing. The focus goes to the dialog because its KeyChar handles the cheat keys.
    dialog->SetPanel(chapter, 0);
    app.AddDialog(StoryDialog::DialogId, dialog);
    theManager->SetFocus(dialog);
}

void StoryScreen::RemovedFromManager(WidgetManager* theManager)
{
    GameScreen::RemovedFromManager(theManager);
    // The dialog is closed before the resource groups are deleted, since it draws with images from
    // both.
    app.KillDialog(StoryDialog::DialogId);
    DeleteResourceGroup(*app.resourceManager, "Story");
    DeleteResourceGroup(*app.resourceManager, "StoryEnd");
}

void StoryScreen::Draw(Graphics& g)
{
    g.SetColor(Color(0, 0, 64));
    g.FillRect(0, 0, width, height);
}

void StoryScreen::ButtonDepress(int id)
{
    if (id == SkipLinkId) {
        // GetDialog gives null when no story dialog is open, and the click then does nothing.
        if (StoryDialog* dialog = GetDialog())
            dialog->FinishStory();
    }
}

StoryDialog* StoryScreen::GetDialog() const
{
    return dynamic_cast<StoryDialog*>(app.GetDialog(StoryDialog::DialogId));
}

void StoryScreen::RefreshPanel()
{
    if (StoryDialog* dialog = GetDialog())
        dialog->SetPanel(dialog->GetChapter(), dialog->GetPanel());
}

} // namespace Vorn
