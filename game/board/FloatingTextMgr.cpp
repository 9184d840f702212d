/*
 * Keeps a board's floating texts, moving, ageing and drawing them. Add measures a text once,
 * Update advances it and drops it when its lifetime ends, and Draw uses the stored width to centre
 * it.
 */
#include "game/board/FloatingTextMgr.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

namespace {

constexpr int32_t FadeTicks = 10;

Font* FontOf(const FloatingText& text)
{
    // The kind is checked before the cast. A text without a valid font gets width 0 and is not
    // drawn, yet still ages and expires.
    if (!IsResourceId(text.fontId) || GetResourceKind(static_cast<ResourceId>(text.fontId)) != ResourceKind::Font)
        return nullptr;
    return static_cast<Font*>(GetResourceById(text.fontId));
}

Color WithAlpha(uint32_t rgb, int32_t alpha)
{
    return Color(static_cast<int32_t>(rgb & 0xFFFFFFu), alpha);
}

} // namespace

void FloatingTextMgr::Add(FloatingText& text)
{
    Font* font = FontOf(text);
    text.width = font != nullptr ? font->StringWidth(text.text) : 0;
    texts.emplace_back(&text);
}

void FloatingTextMgr::Update()
{
    for (auto it = texts.begin(); it != texts.end();) {
        FloatingText& text = **it;
        ++text.age;
        // At age 0 a delayed text is already drawn but has not moved; its first step comes at age
        // 1.
        if (text.age >= 1) {
            text.x += text.dx;
            text.y += text.dy;
        }
        if (text.age >= 1 && text.lifetime >= 1 && text.age >= text.lifetime)
            it = texts.erase(it);
        else
            ++it;
    }
}

void FloatingTextMgr::Draw(Graphics& g)
{
    for (const RefPtr<FloatingText>& entry : texts) {
        const FloatingText& text = *entry;
        Font* font = FontOf(text);
        if (text.age < 0 || font == nullptr)
            continue;
        const int32_t left = static_cast<int32_t>(text.x) - text.width / 2;
        const int32_t baseline = static_cast<int32_t>(text.y) + font->GetAscent() - font->GetHeight() / 2;
        // With lifetime 30, alpha is 255 up to age 20, 229 at age 21 and 25 at age 29; Update
        // removes the text at 30. A lifetime under 10 starts partly faded.
        int32_t alpha = 255;
        // A text that stays for good never fades.
        if (text.lifetime >= 1 && text.lifetime - FadeTicks < text.age)
            alpha = (text.lifetime - text.age) * 255 / FadeTicks;
        g.SetFont(font);
        if (text.shadowColour != 0) {
            g.SetColor(WithAlpha(text.shadowColour, alpha));
            g.DrawString(text.text, left + 2, baseline + 2);
        }
        g.SetColor(WithAlpha(text.colour, alpha));
        g.DrawString(text.text, left + 1, baseline + 1);
    }
}

void FloatingTextMgr::Clear()
{
    texts.clear();
}

} // namespace Vorn
