#pragma once

namespace Vorn {

// Interpolation over steps: t is the current step (usually ticks since the animation began).
// Before step 0 the result is the first value, from the end on it is the last. Integer results
// truncate toward zero; the arithmetic is exact for every int argument.

// From a to b over d steps.
int TweenInt(int t, int a, int b, int d);
// From a to b over d steps, moving with the square of t (slow start).
int TweenIntSquared(int t, int a, int b, int d);
float TweenFloat(int t, float a, float b, int d);

// Two segments given by their lengths: a to b over d1 steps, then b to c over d2 steps.
int TweenInt2(int t, int a, int b, int c, int d1, int d2);
float TweenFloat2(int t, float a, float b, float c, int d1, int d2);

// Three segments given by the absolute steps at which they end (marks, not lengths):
// a to b until m1, b to c until m2, c to d until m3.
int TweenInt3(int t, int a, int b, int c, int d, int m1, int m2, int m3);

} // namespace Vorn
