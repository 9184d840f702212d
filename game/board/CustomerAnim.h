#pragma once

#include "VornAppFramework/graphics/AnimInfo.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class Customer;
class Graphics;
class Image;

// The five animations of one customer picture, in board ticks.
struct CustomerAnimSet {
    AnimInfo idle;
    AnimInfo impatientStart;
    AnimInfo impatientLoop;
    AnimInfo happy;
    AnimInfo menu;
};

// The animations of a customer kind's picture (by kind number) with cels cels: idle (loop, 8 ticks
// a frame), impatient start (once, 4), impatient loop (loop, 8; the kinds that rest when impatient
// end it on cel 0 held for 100 ticks), happy (once, 8, frames after the first shifted past the
// impatient poses) and the menu pause (loop, 8).
CustomerAnimSet BuildCustomerAnimSet(int32_t kind, int32_t cels);
// The same animations built once for each kind and cel count and shared by every customer of the
// kind, so that a customer's arrival builds nothing. Valid as long as the program runs; main
// thread only.
const CustomerAnimSet& SharedCustomerAnimSet(int32_t kind, int32_t cels);

// The cel of the set for the customer's state, first rule that applies: the pause before a second
// order (menu), a reaction (idle while its delay runs, then poorServeCel when poorServe, else
// happy), impatience (cel 0 once done; the start animation for the first 100 ticks of every
// 250, the loop after them), else idle.
int32_t CelForState(const CustomerAnimSet& sets, const Customer& customer, bool poorServe, int32_t poorServeCel);
// A cel of a customer picture, brightened additively by level when brighten; a cel outside the
// picture's grid, or no picture, draws nothing.
void DrawCustomerCel(Graphics& g, Image* picture, int32_t cel, int32_t x, int32_t y, int32_t level, bool brighten);

// A figure drawn over a customer and animated by that customer's state: the dog that comes with a
// dog owner. Figures other than the dog show cel 0.
class CustomerAnim {
public:
    explicit CustomerAnim(int32_t figurePicture);
    virtual ~CustomerAnim();
    CustomerAnim(const CustomerAnim&) = delete;
    CustomerAnim& operator=(const CustomerAnim&) = delete;

    // The figure of the picture as its picture stands now, built once for each picture and cel
    // count and shared by every customer it goes with. Valid as long as the program runs; main
    // thread only.
    static const CustomerAnim& Shared(int32_t figurePicture);

    // The cel for the owner's state; its first rule that applies wins.
    int32_t ChooseCel(const Customer& owner) const;
    // The chosen cel at (x, y) plus the figure's offset, brightened while the owner's glow is held.
    void Draw(Graphics& g, const Customer& owner, int32_t x, int32_t y) const;
    // The first cel of the idle animation alone, for screens that show the figure by itself.
    void DrawStill(Graphics& g, int32_t x, int32_t y) const;
    // Null until the picture's group is loaded.
    Image* GetPicture() const;

    CustomerAnimSet sets;
    int32_t pictureId = 0;
    // Played once from the owner's arrival; none for most figures.
    std::unique_ptr<AnimInfo> intro;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

private:
    void Build();
    // The picture's cel count the animations were built for.
    int32_t builtCels = 0;
};

} // namespace Vorn
