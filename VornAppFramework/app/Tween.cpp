/*
 * Computes the value at a given step between two, three or four key values, in integers or floats.
 * Steps outside the range return an end value first, so a division is reached only inside a
 * segment whose length is above zero.
 */
#include "VornAppFramework/app/Tween.h"

namespace Vorn {

namespace {

// Wide enough for every product of three ints, so no intermediate overflows. Each result lies
// between two int arguments, so it fits an int again.
__extension__ typedef __int128 Wide;

// (from × span + (to - from) × step) / span, where 0 <= step < span.
int Lerp(Wide step, Wide from, Wide to, Wide span)
{
    // Step 3 of 4 from 10 to 20 gives (40 + 30) / 4 = 17, the half cut off.
    return static_cast<int>((from * span + (to - from) * step) / span);
}

float LerpFloat(int step, float from, float to, int span)
{
    return ((to - from) * static_cast<float>(step) + from * static_cast<float>(span)) / static_cast<float>(span);
}

} // namespace

int TweenInt(int t, int a, int b, int d)
{
    if (t < 0)
        return a;
    if (t < d)
        return Lerp(t, a, b, d);
    return b;
}

int TweenIntSquared(int t, int a, int b, int d)
{
    if (t <= 0)
        return a;
    if (t < d) {
        // Halfway from 0 to 100 over 10 steps, t = 5 gives 100 × 25 / 100 = 25, where TweenInt
        // gives 50.
        Wide span = Wide{d} * d;
        return static_cast<int>((Wide{a} * span + (Wide{b} - a) * t * t) / span);
    }
    return b;
}

float TweenFloat(int t, float a, float b, int d)
{
    if (t < 0)
        return a;
    if (t >= d)
        return b;
    return LerpFloat(t, a, b, d);
}

int TweenInt2(int t, int a, int b, int c, int d1, int d2)
{
    if (t < 0)
        return a;
    if (t < d1)
        return Lerp(t, a, b, d1);
    Wide second = Wide{t} - d1;
    if (second < d2)
        return Lerp(second, b, c, d2);
    return c;
}

float TweenFloat2(int t, float a, float b, float c, int d1, int d2)
{
    if (t < 0)
        return a;
    if (t < d1)
        return LerpFloat(t, a, b, d1);
    long long second = static_cast<long long>(t) - d1;
    if (second < d2)
        return ((c - b) * static_cast<float>(second) + b * static_cast<float>(d2)) / static_cast<float>(d2);
    return c;
}

int TweenInt3(int t, int a, int b, int c, int d, int m1, int m2, int m3)
{
    if (t < 0)
        return a;
    if (t < m1)
        return Lerp(t, a, b, m1);
    // Marks become lengths here: with m1 = 10 and m2 = 30, t = 15 is step 5 of 20. If m2 is not
    // above m1, this segment is skipped.
    if (t < m2)
        return Lerp(Wide{t} - m1, b, c, Wide{m2} - m1);
    if (t < m3)
        return Lerp(Wide{t} - m2, c, d, Wide{m3} - m2);
    return d;
}

} // namespace Vorn
