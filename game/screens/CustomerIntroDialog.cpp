#include "game/screens/CustomerIntroDialog.h"

#include "game/app/MyApp.h"
#include "game/board/CustomerAnim.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"
#include "game/screens/BeginLevelScreen.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

constexpr int32_t MaxKind = CustomerKindCount - 1;
// The texts keep this clear of the portrait's frame, whose right edge is 235 pixels in, and the
// same 20 pixels from the panel's right edge as the frame keeps from its left.
constexpr int32_t FrameRight = 235;
constexpr int32_t TextGap = 12;
static_assert(CustomerIntroDialog::TextColumnX == FrameRight + TextGap);
// The middle of the portrait's clip, and where the top of the figure's head goes.
constexpr int32_t PortraitMiddleX = 126;
constexpr int32_t PortraitHeadTop = 44;
constexpr int32_t MaxDialogWidth = 780;
constexpr int32_t MaxDialogHeight = 540;
constexpr std::array<int32_t, 4> CandidateWidths { 480, 580, 700, 800 };

const Color NameRed(0x80, 0x00, 0x00);
const Color BodyGrey(0x49, 0x47, 0x44);

} // namespace

CustomerIntroDialog::CustomerIntroDialog(int32_t kindToShow)
    : SimpleDialog(DialogId, true, GetLocString(StringId::NewCustomer), DualString(),
                   GetLocString(StringId::NewCustomerOk), 3)
{
    if (kindToShow >= 0)
        SetCustomer(kindToShow);
}

CustomerIntroDialog::~CustomerIntroDialog() = default;

void CustomerIntroDialog::SetCustomer(int32_t newKind)
{
    companion.reset();
    kind = std::clamp(newKind, 0, MaxKind);
    shownKind = kind;
    name = GetLocString(StringId::Customer0Name + 3 * kind);
    firstText = GetLocString(StringId::Customer0Who + 3 * kind);
    secondText = GetLocString(StringId::Customer0Habits + 3 * kind);
    portrait = GetCustomerKindImage(kind);
    const CustomerKindInfo& info = GetCustomerKindInfo(kind);
    const CustomerIntroLook& look = info.intro;
    closingLine = GetLocString(look.closingString);
    if (Image* own = static_cast<Image*>(GetResourceById(look.portrait)); own != nullptr)
        portrait = own;
    portraitOffsetX = look.portraitOffsetX;
    if (info.companion != RESOURCE_ID_COUNT)
        companion = std::make_unique<CustomerAnim>(info.companion);
    portraitCel = portrait != nullptr ? portrait->GetCelRect(look.cel) : Rect();

    for (int32_t candidate : CandidateWidths) {
        const int32_t dialogWidth = std::clamp(candidate + portraitCel.width, 0, MaxDialogWidth);
        Graphics measure;
        neededHeight = DrawPanel(measure, 0, 0, dialogWidth, 0);
        Resize(x, y, dialogWidth, neededHeight + 100);
        if (height < MaxDialogHeight)
            break;
    }
}

void CustomerIntroDialog::SetSource(BeginLevelCharWidget* portraitWidget)
{
    source = portraitWidget;
    if (portraitWidget != nullptr)
        SetCustomer(portraitWidget->kind);
}

bool CustomerIntroDialog::SourceIsNew() const
{
    return source != nullptr && source->isNew;
}

int32_t CustomerIntroDialog::DrawPanel(Graphics& g, int32_t panelX, int32_t panelY, int32_t panelWidth,
                                       int32_t panelHeight)
{
    g.Translate(panelX, panelY);
    // Split in thirds, as the checker box picture is drawn: at 60 x 60 it ends before the split
    // lines 64 and 66 that a larger picture's 37/64 and 34/66 would ask for.
    if (IMAGE_CHECKERBOX1 != nullptr)
        // The checker box is a 60-pixel picture: split lines 37 and 64 (34 and 66 down) would lie
        // past its edge or cut its corners, so it is split in thirds, the corners whole.
        g.DrawImageBox(Rect(0, 0, panelWidth, panelHeight), IMAGE_CHECKERBOX1);

    // The frame picture has an opaque middle, so it goes under the portrait rather than over it.
    if (IMAGE_DIALOG_INNER_WINDOW != nullptr)
        g.DrawImageBox(Rect(26, 21, 209, 177), IMAGE_DIALOG_INNER_WINDOW);
    g.SetColor(Color(0xBB, 0xBB, 0xBB));
    g.FillRect(35, 30, 188, 157);
    g.PushState();
    g.ClipRect(41, 30, 170, 157);
    if (portrait != nullptr) {
        // The figure stands in the frame with the top of its head centred below the frame's top.
        const Point head = GetCustomerKindInfo(kind).headAnchor;
        const int32_t celX = PortraitMiddleX + (SourceIsNew() ? portraitOffsetX : 0) - head.x;
        const int32_t celY = PortraitHeadTop - head.y;
        g.DrawImage(portrait, celX, celY, portraitCel);
        if (companion != nullptr)
            companion->DrawStill(g, celX, celY);
    }
    g.PopState();
    if (SourceIsNew() && IMAGE_LS_NEW_BIG != nullptr)
        g.DrawImage(IMAGE_LS_NEW_BIG, 34, 187 - IMAGE_LS_NEW_BIG->GetHeight());

    int32_t bottom = 0;
    Font* label = FONT_LABEL;
    Font* small = FONT_SMALL;
    Font* medium = FONT_MEDIUM;
    if (label != nullptr && small != nullptr && medium != nullptr) {
        const int32_t columnWidth = panelWidth - TextColumnX - TextRightMargin;
        g.SetFont(label);
        g.SetColor(NameRed);
        g.DrawString(name, TextColumnX + (columnWidth - label->StringWidth(name)) / 2, 40);

        g.SetFont(small);
        g.SetColor(BodyGrey);
        const int32_t firstHeight = g.WriteWordWrapped(Rect(TextColumnX, 50, columnWidth, 0), firstText, 14);
        const int32_t wantsY = 50 + firstHeight + 26;
        g.SetFont(medium);
        g.SetColor(NameRed);
        const DualString wants = GetLocString(StringId::NewCustomerHabits);
        g.DrawString(wants, TextColumnX, wantsY);
        const int32_t wantsWidth = medium->StringWidth(wants);

        g.SetFont(small);
        g.SetColor(BodyGrey);
        const int32_t secondX = TextColumnX + wantsWidth + 7;
        const int32_t secondTop = wantsY - 13;
        const int32_t secondHeight =
            g.WriteWordWrapped(Rect(secondX, secondTop, columnWidth - wantsWidth - 7, 0), secondText, 14);

        const int32_t saysY = secondTop + secondHeight + 10 + medium->GetAscent();
        g.SetFont(medium);
        g.SetColor(NameRed);
        const DualString says = GetLocString(StringId::NewCustomerHint);
        g.DrawString(says, TextColumnX, saysY);
        g.SetFont(small);
        g.SetColor(BodyGrey);
        g.DrawString(closingLine, TextColumnX + ClosingGap + medium->StringWidth(says), saysY + 1);
        bottom = saysY + 1 + small->GetDescent();
    }
    g.Translate(-panelX, -panelY);
    return std::max(panelHeight, bottom + 40);
}

void CustomerIntroDialog::Draw(Graphics& g)
{
    neededHeight = DrawPanel(g, 0, 0, width, height);
}

void CustomerIntroDialog::Update()
{
    SimpleDialog::Update();
    if (TextsChangedFlag) {
        SetCustomer(kind);
        Resize(400 - width / 2, y, width, height);
        MarkDirty();
    }
}

void CustomerIntroDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode()) {
        SimpleDialog::KeyChar(character);
        return;
    }
    if (character == u'0')
        SetCustomer(9);
    else if (character >= u'1' && character <= u'9')
        SetCustomer(character - u'1');
    else if (character == u'm')
        SetCustomer(std::max(kind - 1, 0));
    else if (character == u'n')
        SetCustomer(std::min(kind + 1, MaxKind + 1));
    else if (character == u'r')
        SetCustomer(kind);
    Resize(400 - width / 2, y, width, height);
    MarkDirty();
}

} // namespace Vorn
