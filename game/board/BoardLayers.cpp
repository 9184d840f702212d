#include "game/board/BoardLayers.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/drawing/CustomerKinds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

namespace Vorn {

namespace {

// The seat's y (460) lies this far above the row where the figures' cels start.
constexpr int32_t FigureTop = 11;
constexpr int32_t FigureLeft = 160;

} // namespace

void DrawCustomerFigure(Graphics& g, Customer& customer)
{
    // TODO: the animated figure (walk, sit, order, happy and angry frames) replaces this still
    // picture once the customers animate; the seat row already calls here at the right place.
    Image* picture = GetCustomerKindImage(customer.GetStatsType());
    if (picture == nullptr)
        return;
    const Point offset = GetCustomerDrawOffset(customer.kind);
    g.DrawImageCel(picture, customer.x + offset.x - FigureLeft, customer.GetDrawY() + FigureTop + offset.y, 0);
}

void DrawBoardParticles(Graphics&, Board&)
{
    // TODO: the particle layer draws here once the board owns one; hearts and sparkles are
    // dropped until then (Board::AddParticle).
}

} // namespace Vorn
