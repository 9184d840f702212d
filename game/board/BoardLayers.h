#pragma once

namespace Vorn {

class Board;
class Customer;
class Graphics;

// The layers of the board's frame that other parts of the board draw: the seated customer's
// figure and the particles. Each is one call here so that the frame's order stays in one place.

// The customer's figure at its seat: its kind's plain picture (first cel), the picture's top
// left at (x + dx - 160, drawn y + 11 + dy) with the kind's offset (dx, dy).
void DrawCustomerFigure(Graphics& g, Customer& customer);
// The board's particles; none are drawn while the board has no particle layer.
void DrawBoardParticles(Graphics& g, Board& board);

} // namespace Vorn
