/*
 * Lays the credits out as a list of lines in content coordinates and rolls a 600-pixel view over
 * them. Rebuild empties the list and runs layoutHeight down the content while the Add methods
 * append lines, measure them and move it on; its final value gives maxScroll. Update advances
 * scroll by itself, the TouchScrollWidget moves it through TouchScrollBy, and Draw shifts the
 * content by it, paints what is in view and lays the bars on top. The lines hold raw picture
 * pointers, so pictures have to be loaded before a Rebuild and outlive the list.
 */
#include "game/screens/CreditsScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/StoryParser.h"
#include "game/board/CustomerAnim.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/StoryScreen.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace Vorn {

namespace {

constexpr int32_t BackButtonId = 0;
// The diner's trim red and ink, which read on the light wall behind the roll.
constexpr int32_t DarkRed = 0x8E1F24;
constexpr int32_t Black = 0x2B2522;
// Passed as a colour, this makes AddTextLine use DarkRed.
constexpr int32_t DefaultColour = -1;
// The roll starts with its first line at the top of the lower bar.
constexpr float StartScroll = -540.0f;
// Screen distance from the top edge at which SkipCharacters puts skipPoint.
constexpr int32_t SkipDrop = 500;
constexpr float KeyScrollStep = 200.0f;

// Holds the address of the global image pointer, not its value, so a Rebuild sees the picture
// loaded by then. The string id is the name's; AddCustomer takes the two captions from the next
// two ids.
struct CastMember {
    Image* const* picture;
    int32_t stringId;
};

// The customers in the order they appear: each with its name, caption and second caption.
const CastMember Customers[] = {
    { &IMAGE_CUSTOMER_RED, StringId::CreditsCustomer1 },
    { &IMAGE_CUSTOMER_BIZCHICK, StringId::CreditsCustomer2 },
    { &IMAGE_CUSTOMER_OLDCHAP, StringId::CreditsCustomer16 },
    { &IMAGE_CUSTOMER_MIMIC, StringId::CreditsCustomer17 },
    { &IMAGE_CUSTOMER_DOGBAG, StringId::CreditsCustomer18 },
    { &IMAGE_CUSTOMER_SKATER, StringId::CreditsCustomer19 },
    { &IMAGE_CUSTOMER_COWBOY, StringId::CreditsCustomer3 },
    { &IMAGE_CUSTOMER_COWGIRL, StringId::CreditsCustomer4 },
    { &IMAGE_CUSTOMER_BIZDUDE, StringId::CreditsCustomer5 },
    { &IMAGE_CUSTOMER_PUNK, StringId::CreditsCustomer6 },
    { &IMAGE_CUSTOMER_CLOWN, StringId::CreditsCustomer7 },
    { &IMAGE_CUSTOMER_SCHOOLGIRLS, StringId::CreditsCustomer8 },
    { &IMAGE_CUSTOMER_MOMANDKID, StringId::CreditsCustomer9 },
    { &IMAGE_CUSTOMER_SPORTSFAN, StringId::CreditsCustomer10 },
    { &IMAGE_CUSTOMER_SPORTSCHICK, StringId::CreditsCustomer11 },
    { &IMAGE_CUSTOMER_ANNOYING, StringId::CreditsCustomer20 },
    { &IMAGE_CUSTOMER_HIPPY, StringId::CreditsCustomer12 },
    { &IMAGE_CUSTOMER_SURFER, StringId::CreditsCustomer13 },
    { &IMAGE_CUSTOMER_SUMO, StringId::CreditsCustomer14 },
    { &IMAGE_CUSTOMER_NINJA, StringId::CreditsCustomer21 },
    { &IMAGE_STORYEND_CREDIT_ALIENS, StringId::CreditsCustomer15 },
};

// A portrait is a photo on the wall: the frame's ring and a light mat round the picture, and
// behind the figure a corner of the diner (a mint wall over a teal wainscot with a chrome rail).
constexpr int32_t FrameMargin = 6;
// The photos hang clear of the stage's painted side, which is 18 pixels wide; the texts beside a
// photo start 20 pixels right of it, and never left of TextColumn.
constexpr int32_t PictureX = 30;
constexpr int32_t PictureGap = 20;
constexpr int32_t TextColumn = 200;
constexpr int32_t WainscotHeight = 26;
constexpr int32_t RailHeight = 3;
constexpr int32_t Wall = 0x9FE0C8;
constexpr int32_t Wainscot = 0x2FA7A0;
constexpr int32_t Rail = 0xEEF3F6;
// A seated customer shows the rows 0 to 132 - (the kind's vertical draw offset) of its cel above
// the screen's edge; its figure is drawn to be cut there, so its portrait ends there too.
constexpr int32_t BoardShownRows = 132;

// The wall a photo shows either side of its figure.
constexpr int32_t FigureMargin = 16;

// The columns of the part that hold the figure's pixels, as (first, last); (1, 0) when the
// picture has no pixels to read or the part none that show.
std::pair<int32_t, int32_t> FigureColumns(Image* picture, const Rect& part)
{
    // The opaque bounds can be read from a MemoryImage; another kind of image, or null, ends in
    // the (1, 0) answer.
    auto* memory = dynamic_cast<MemoryImage*>(picture);
    const std::optional<Rect> bounds = memory != nullptr ? GetOpaqueBounds(*memory, part) : std::nullopt;
    if (!bounds.has_value() || bounds->width <= 0)
        return { 1, 0 };
    // The last column is inclusive: bounds at x 12 with width 40 give (12, 51), and ShownPart gets
    // the 40 back as 51 - 12 + 1.
    return { bounds->x, bounds->x + bounds->width - 1 };
}

// The part of a customer sheet's first cel that the board shows: its rows, and the columns that
// hold the figure, which its photo shows with wall either side (FigureMargin); an empty rectangle
// for a picture that is no customer's. A customer with a figure of its own beside it (the dog)
// keeps the cel's whole width, since that figure is drawn from the cel's corner.
Rect ShownPart(Image* picture, bool withOverlay)
{
    if (picture == nullptr)
        return Rect();
    // The kind is found by comparing image pointers, because the cast table stores pictures and
    // not kinds.
    for (int32_t kind = 0; kind < CustomerKindCount; ++kind) {
        if (GetCustomerKindImage(kind) != picture)
            continue;
        const Rect cel = picture->GetCelRect(0);
        // A draw offset of 20 leaves 132 - 20 = 112 rows. The clamp keeps at least one row and no
        // more than the cel has.
        const int32_t rows = std::clamp(BoardShownRows - GetCustomerDrawOffset(kind).y, 1, cel.height);
        Rect part(cel.x, cel.y, cel.width, rows);
        const auto [first, last] = FigureColumns(picture, part);
        // With last < first no figure was found, so the full width is kept rather than a negative
        // one.
        if (withOverlay || last < first)
            return part;
        part.x = first;
        part.width = last - first + 1;
        return part;
    }
    return Rect();
}

// Paints from back to front: frame, wall, wainscot, rail, figure, overlay. The source must already
// be resolved to a real rectangle, as Draw does, since it sets the photo's size; a source 40 wide
// with an inset of 16 gives a photo 72 wide.
void DrawPortrait(Graphics& g, const CreditsLine& line, const Rect& source)
{
    const Rect area(line.pictureX, line.pictureY, source.width + 2 * line.pictureInset, source.height);
    if (IMAGE_DIALOG_INNER_WINDOW != nullptr)
        g.DrawImageBox(Rect(area.x - FrameMargin, area.y - FrameMargin, area.width + 2 * FrameMargin, area.height + 2 * FrameMargin),
                       IMAGE_DIALOG_INNER_WINDOW);
    // A photo less than 78 high gives a third of its height to the wainscot, so the wall keeps the
    // larger share; at 112 high the wainscot is the full 26 and the wall 86.
    const int32_t wainscot = std::min(WainscotHeight, area.height / 3);
    g.SetColor(Color(Wall));
    g.FillRect(area.x, area.y, area.width, area.height - wainscot);
    g.SetColor(Color(Wainscot));
    g.FillRect(area.x, area.y + area.height - wainscot, area.width, wainscot);
    // The rail covers the wainscot's top 3 rows, so it has to be painted after it.
    g.SetColor(Color(Rail));
    g.FillRect(area.x, area.y + area.height - wainscot, area.width, RailHeight);
    // The figure ends where the photo does, cut by its lower edge as the screen's edge cuts it
    // in the restaurant.
    Graphics inside(g);
    // The clip is set on a copy, so the lines drawn afterwards with g are not cut to this photo.
    inside.ClipRect(area);
    inside.DrawImage(line.picture, area.x + line.pictureInset, area.y, source);
    if (line.overlay != nullptr)
        line.overlay->DrawStill(inside, area.x + line.pictureInset, area.y);
}

// Both edges count as inside, so an item that just touches the view is still drawn.
bool InView(int32_t top, int32_t height, int32_t viewTop, int32_t viewBottom)
{
    return top <= viewBottom && top + height >= viewTop;
}

} // namespace

CreditsScreen::CreditsScreen(MyApp& application, bool title)
    : app(application)
    , scroller(std::make_unique<TouchScrollWidget>(nullptr))
{
    // The drag area is the band between the bars, which leaves the back button at y 550 outside
    // it.
    scroller->Resize(0, BandTop, 800, BandBottom - BandTop);
    scroller->listener = this;
    AddWidget(scroller.get());

    DialogSkin& skin = RequireCurrentDialogSkin("the credits' back button");
    const DualString label = GetLocString(StringId::CreditsBack);
    backButton.reset(skin.MakeButton(BackButtonId, this, label, nullptr));
    const int32_t labelWidth = backButton->font != nullptr ? backButton->font->StringWidth(label) : 0;
    // The right edge stays at 780 whatever the label's length: a label 60 wide gives x 670 and
    // width 110.
    backButton->Resize(730 - labelWidth, 550, labelWidth + 50, backButton->height);
    AddWidget(backButton.get());

    background = LoadSharedPicture(app, BackgroundPath);
    // The cast table reads IMAGE_STORYEND_CREDIT_ALIENS during the layout, so the loading has to
    // come before Rebuild. The results are dropped because the pictures are reached through their
    // globals.
    static_cast<void>(LoadImageById(*app.resourceManager, IMAGE_STORYEND_CREDIT_ALIENS_ID));
    static_cast<void>(LoadImageById(*app.resourceManager, IMAGE_STORYEND_CREDIT_ALIENS_2_ID));
    // Has to be set before Rebuild, which chooses between the bare title and the cast by it.
    titleMode = title;
    Rebuild(true, true);
}

CreditsScreen::~CreditsScreen()
{
    // The scroller and the button belong to unique_ptr members, so they are taken off the widget
    // list before those members are destroyed.
    RemoveAllWidgets(false, false);
}

// The reference holds until the next NewLine, which may move the vector's storage; finish a line,
// or copy what is needed from it, before adding another.
CreditsLine& CreditsScreen::NewLine()
{
    lines.emplace_back();
    return lines.back();
}

// Replaces the one-row height the callers put in rect with the height of the wrapped text. Font,
// text, line spacing and the rectangle's width have to be set first, and layoutHeight may be moved
// on only afterwards.
void CreditsScreen::MeasureLine(CreditsLine& line)
{
    Graphics measure;
    measure.SetFont(line.font);
    line.rect.height = measure.GetWordWrappedHeight(line.rect.width, line.text, line.lineSpacing);
}

void CreditsScreen::AddTitleLine(const DualString& text, bool underline)
{
    CreditsLine& line = NewLine();
    line.font = FONT_TITLE;
    line.text = text;
    line.rect = Rect(0, layoutHeight, 800, line.font != nullptr ? line.font->GetHeight() : 0);
    line.justification = 0;
    line.underline = underline;
    MeasureLine(line);
    layoutHeight = line.rect.y + line.rect.height + 20;
}

void CreditsScreen::AddTextLine(const DualString& text, int32_t justification, int32_t extra, int32_t colour, Font* font)
{
    if (font == nullptr)
        font = FONT_LABEL;
    CreditsLine& line = NewLine();
    line.font = font;
    line.color = Color(colour == DefaultColour ? DarkRed : colour);
    line.text = text;
    line.rect = Rect(40, layoutHeight, 720, font != nullptr ? font->GetHeight() : 0);
    line.justification = justification;
    MeasureLine(line);
    // Lines in FONT_MEDIUM stand 4 pixels closer: an extra of 5 leaves a gap of 1, an extra of 20
    // a gap of 16.
    layoutHeight = line.rect.y + line.rect.height + extra - (font != nullptr && font == FONT_MEDIUM ? 4 : 0);
}

// Adds two lines, the name carrying the photo and the description below it, both right of the
// photo. Without a picture the same two lines stand alone at TextColumn.
void CreditsScreen::AddCustomerLines(Image* picture, const DualString& name, const DualString& description,
                                     const DualString& secondDescription, const Rect& source, int32_t inset)
{
    CreditsLine& nameLine = NewLine();
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    if (picture != nullptr) {
        nameLine.picture = picture;
        nameLine.pictureX = PictureX;
        nameLine.pictureY = layoutHeight + 20;
        nameLine.source = source;
        if (picture == IMAGE_CUSTOMER_DOGBAG)
            nameLine.overlay = std::make_shared<CustomerAnim>(IMAGE_CUSTOMER_DOGBAG_DOG_ID);
        nameLine.pictureInset = inset;
        if (source.width > 0) {
            pictureWidth = source.width + 2 * inset;
            pictureHeight = source.height;
        } else {
            // One cel: the customer sheets hold their poses in a grid, not only in rows.
            pictureWidth = picture->GetCelWidth();
            pictureHeight = picture->GetCelHeight();
        }
    }
    nameLine.font = FONT_TITLE;
    nameLine.text = name;
    nameLine.cel = 0;
    // A photo 100 wide would end the gap at 150, so the text starts at 200; one 160 wide pushes it
    // to 30 + 160 + 20 = 210. The name's right edge stays at 780.
    const int32_t textX = std::max(PictureX + pictureWidth + PictureGap, TextColumn);
    nameLine.rect = Rect(textX, layoutHeight, 780 - textX, nameLine.font != nullptr ? nameLine.font->GetHeight() : 0);
    nameLine.justification = -1;
    MeasureLine(nameLine);
    // Copied out now, because the next NewLine may invalidate nameLine.
    const Rect nameRect = nameLine.rect;
    const int32_t nameBottom = nameLine.pictureY + pictureHeight;

    CreditsLine& descriptionLine = NewLine();
    descriptionLine.font = FONT_LABEL;
    descriptionLine.color = Color(DarkRed);
    descriptionLine.text = secondCampaign && !secondDescription.Empty() ? secondDescription : description;
    descriptionLine.rect = Rect(nameRect.x, nameRect.y + nameRect.height + 10, nameRect.width - 20,
                                descriptionLine.font != nullptr ? descriptionLine.font->GetHeight() : 0);
    descriptionLine.justification = -1;
    MeasureLine(descriptionLine);
    // The next entry starts below whichever reaches lower, the description or the photo. Without a
    // picture nameBottom is 0 and the description decides.
    layoutHeight = std::max(descriptionLine.rect.y + descriptionLine.rect.height, nameBottom) + 50;
}

// A null picture is looked up through the string entry's attributes; if that finds none either,
// the entry becomes text without a photo.
void CreditsScreen::AddCustomer(Image* picture, int32_t stringId, Rect source, int32_t inset)
{
    if (picture == nullptr) {
        const std::string path = StoryPicturePath(GetLocStringAttr(stringId, "image"));
        if (!path.empty()) {
            const SharedImageRef shared = LoadSharedPicture(app, path);
            if (!shared.IsNull()) {
                picture = shared.GetImage();
                // The line keeps a bare pointer, so this reference is what holds the picture in
                // memory. Rebuild does not clear the map.
                pictures[path] = shared;
                const int32_t imageWidth = picture->width;
                const int32_t imageHeight = picture->height;
                // The part is cut to the picture: x 250 and width 100 on a picture 300 wide leave
                // a width of 50. A missing width becomes 0, which makes the layout and Draw fall
                // back to the first cel.
                source.x = std::clamp(GetLocStringAttrInt(stringId, "x", 0), 0, imageWidth);
                source.y = std::clamp(GetLocStringAttrInt(stringId, "y", 0), 0, imageHeight);
                source.width = std::min(std::max(GetLocStringAttrInt(stringId, "width", 0), 0), imageWidth - source.x);
                source.height = std::min(std::max(GetLocStringAttrInt(stringId, "height", 0), 0), imageHeight - source.y);
            }
        }
    }
    AddCustomerLines(picture, GetLocString(stringId), GetLocString(stringId + 1), GetLocString(stringId + 2), source,
                     inset);
}

void CreditsScreen::AddCharacterSection()
{
    AddTitleLine(GetLocString(StringId::CreditsTitle), false);
    if (!secondCampaign) {
        AddTextLine(GetLocString(StringId::CreditsCast), -1, 20, DarkRed, nullptr);
        for (int32_t id = StringId::CreditsCast1; id <= StringId::CreditsCast5; ++id)
            AddTextLine(GetLocString(id), -1, 20, Black, nullptr);
    } else {
        AddTextLine(GetLocString(StringId::CreditsCastExpert), -1, 20, DarkRed, nullptr);
    }
    layoutHeight += 50;
    AddTitleLine(GetLocString(StringId::CreditsCustomers), true);
    layoutHeight += 30;
    for (const CastMember& member : Customers) {
        const Rect part = ShownPart(*member.picture, *member.picture == IMAGE_CUSTOMER_DOGBAG);
        // Wall is added at the sides just where columns were cut away. The dog's owner keeps the
        // whole cel, and a picture that is no customer kind's has an empty part, so both get an
        // inset of 0.
        const bool trimmed = *member.picture != nullptr && part.width > 0 && part.width < (*member.picture)->GetCelWidth();
        AddCustomer(*member.picture, member.stringId, part, trimmed ? FigureMargin : 0);
    }
    if (!secondCampaign) {
        // Guests take two strings, name and description. The third one AddCustomer fetches is
        // already the next guest's name; it stays unseen because this loop runs outside the second
        // campaign, where second descriptions are not used.
        for (int32_t id = StringId::CreditsGuest1; id <= StringId::CreditsGuest6; id += 2)
            AddCustomer(nullptr, id);
    }
    // Lies between the last customer and the thanks line, which starts 20 pixels further down, so
    // SkipCharacters drops the former and keeps the latter.
    skipPoint = layoutHeight + 10;
    layoutHeight += 30;
    AddTextLine(GetLocString(StringId::CreditsCastThanks), -1, 10, DarkRed, nullptr);
    layoutHeight += 20;
}

// resetScroll returns the roll to its start; without it the position and minScroll stay as they
// were. readCampaign takes the campaign from the current profile; passing false keeps the present
// one, which the cheat key that switches campaigns relies on.
void CreditsScreen::Rebuild(bool resetScroll, bool readCampaign)
{
    lines.clear();
    layoutHeight = 0;
    if (resetScroll)
        scroll = StartScroll;
    if (readCampaign) {
        const QuorvaneProfile* profile = app.GetCurrentProfile();
        secondCampaign = profile != nullptr && profile->campaignIndex != 0;
    }
    if (titleMode)
        AddTitleLine(DualString("Quorvane 2"), false);
    else
        AddCharacterSection();
    // The first empty string ends the credits, so the ids from CreditsLine1 on must have no gap.
    for (int32_t id = StringId::CreditsLine1;; ++id) {
        const DualString text = GetLocString(id);
        if (text.Empty())
            break;
        const int32_t kind = GetLocStringAttrInt(id, "type", 0);
        // Applied before the type is looked at, so an entry of an unlisted type adds its space but
        // no line.
        layoutHeight += GetLocStringAttrInt(id, "yadd", 0);
        switch (kind) {
        case 1:
            AddTextLine(text, 0, 0, DarkRed, FONT_LABEL);
            break;
        case 2:
            AddTextLine(text, 0, 5, Black, FONT_MEDIUM);
            break;
        case 3:
            AddTextLine(text, 0, 20, Black, FONT_MEDIUM);
            break;
        case 4:
            AddTextLine(text, -1, 20, Black, FONT_MEDIUM);
            break;
        default:
            break;
        }
    }
    layoutHeight += 200;
    AddTitleLine(GetLocString(StringId::CreditsEnd), false);
    // AddTitleLine left layoutHeight 20 below the closing line, so the roll stops with that line's
    // bottom edge 300 pixels down, halfway on a 600-pixel screen.
    maxScroll = layoutHeight - 320;
    if (resetScroll)
        minScroll = static_cast<int32_t>(scroll);
    app.ResetUpdateTimer(false);
}

void CreditsScreen::SkipCharacters()
{
    scroll = static_cast<float>(skipPoint - SkipDrop);
    // The remaining lines keep their content coordinates, so maxScroll still fits. The dropped
    // ones come back with the next Rebuild.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [this](const CreditsLine& line) { return line.rect.y < skipPoint; }),
                lines.end());
    app.ResetUpdateTimer(false);
}

// Reads the campaign again but leaves the roll where it is.
void CreditsScreen::Reload()
{
    Rebuild(false, true);
}

void CreditsScreen::RemovedFromManager(WidgetManager* theManager)
{
    GameScreen::RemovedFromManager(theManager);
    DeleteResourceGroup(*app.resourceManager, "story");
}

void CreditsScreen::Update()
{
    GameScreen::Update();
    // Comes before the focus and pause check, so changed texts are laid out even while the roll
    // stands still.
    if (TextsChangedFlag) {
        Rebuild(false, false);
        MarkDirty();
    }
    if (!app.hasFocus || app.minimized || paused)
        return;
    // The roll waits while a touch holds the scroller. At 0.2 a step it takes five updates to move
    // one pixel, which is why scroll is a float.
    if (scroller->touch < 0 && static_cast<float>(maxScroll) > scroll)
        scroll += RollPerUpdate;
    MarkDirty();
}

void CreditsScreen::Draw(Graphics& g)
{
    Image* wall = background.GetImage();
    if (wall != nullptr) {
        g.DrawImage(wall, 0, 0);
    } else {
        g.SetColor(Color(0xEEEEEE));
        g.FillRect(0, 0, width, height);
    }
    // Truncated once and used for both Translate calls, so the second undoes the first exactly.
    const auto top = static_cast<int32_t>(scroll);
    const auto bottom = static_cast<int32_t>(scroll + 600.0f);
    g.Translate(0, -top);
    for (const CreditsLine& line : lines) {
        if (line.font != nullptr && InView(line.rect.y, line.rect.height, top, bottom)) {
            g.SetFont(line.font);
            g.SetColor(line.color);
            int32_t widest = 0;
            g.WriteWordWrapped(line.rect, line.text, line.lineSpacing, line.justification, &widest);
            if (line.underline) {
                g.SetColor(Color(DarkRed));
                // WriteWordWrapped reports the widest row, and the rule is centred under it: 300
                // wide in a line of 800 starts at x 250. This fits centred lines, which the
                // underlined titles are.
                g.FillRect(line.rect.x + (line.rect.width - widest) / 2, line.rect.y + line.rect.height - 5, widest, 4);
            }
        }
        if (line.picture == nullptr)
            continue;
        // The line's own source rectangle wins, then its cel, then the whole picture.
        Rect source(0, 0, line.picture->width, line.picture->height);
        if (line.source.width > 0)
            source = line.source;
        else if (line.cel >= 0)
            source = line.picture->GetCelRect(line.cel);
        // The frame's 6 pixels outside the photo are not counted; where they would go missing, the
        // 60-pixel bars cover them.
        if (!InView(line.pictureY, source.height, top, bottom))
            continue;
        DrawPortrait(g, line, source);
    }
    // The bars are in screen coordinates, so the shift is undone first, and they come after the
    // lines in order to hide those running out of the band.
    g.Translate(0, top);
    // The bars: the wall's own top and bottom rows, laid over the roll.
    if (wall != nullptr) {
        g.DrawImage(wall, 0, 0, Rect(0, 0, wall->GetWidth(), BandTop));
        // The lower bar comes from the wall's last rows, counted from its bottom: with a screen
        // 600 high that is the last 60.
        const int32_t lower = wall->GetHeight() - (height - BandBottom);
        g.DrawImage(wall, 0, BandBottom, Rect(0, lower, wall->GetWidth(), height - BandBottom));
        return;
    }
    g.SetColor(Color(0x000000));
    g.FillRect(0, 0, width, BandTop);
    g.FillRect(0, height - BandTop, width, BandTop);
}

// A positive delta moves on towards the end. The result is false once the roll has reached either
// limit, where it is held, and true while it can still move both ways.
bool CreditsScreen::TouchScrollBy(float delta)
{
    scroll += delta;
    if (static_cast<float>(minScroll) >= scroll) {
        scroll = static_cast<float>(minScroll);
        return false;
    }
    if (scroll >= static_cast<float>(maxScroll)) {
        scroll = static_cast<float>(maxScroll);
        return false;
    }
    return true;
}

void CreditsScreen::ButtonDepress(int id)
{
    if (id != BackButtonId)
        return;
    // The same flag that keeps the music tells where the player goes back to: the map or story if
    // set, otherwise the main menu.
    if (app.creditsKeepMusic)
        app.TransitionToMapOrStory(false, -1);
    else
        app.TransitionToMainMenu();
}

// The keys work in cheat mode alone, capitals like small letters: e switches the campaign's texts,
// m and n jump 200 pixels back and on within the limits, p halts the roll, q leaves for the main
// menu and r starts afresh with the profile's campaign.
void CreditsScreen::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    if (character >= u'A' && character <= u'Z')
        character = static_cast<char16_t>(character - u'A' + u'a');
    switch (character) {
    case u'e':
        secondCampaign = !secondCampaign;
        Rebuild(false, false);
        break;
    case u'm':
        scroll = std::max(scroll - KeyScrollStep, static_cast<float>(minScroll));
        break;
    case u'n':
        scroll = std::min(scroll + KeyScrollStep, static_cast<float>(maxScroll));
        break;
    case u'p':
        paused = !paused;
        break;
    case u'q':
        app.TransitionToMainMenu();
        break;
    case u'r':
        Rebuild(true, true);
        break;
    default:
        break;
    }
}

} // namespace Vorn
