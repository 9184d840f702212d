#pragma once

#include "VornAppFramework/base/Rect.h"

namespace Vorn {

class Vector3 {
public:
    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A 3x3 float matrix, row-major: m[row][column]. A point (x, y) maps to
// (m[0][0] x + m[0][1] y + m[0][2], m[1][0] x + m[1][1] y + m[1][2]); every matrix the program
// builds keeps the third row (0, 0, 1). Translate, Rotate and Scale multiply from the left, so
// a sequence of them applies to points in the order of the calls.
class Matrix3 {
public:
    // Identity.
    Matrix3();
    // Identity when loadIdentity is set, else all zero.
    explicit Matrix3(bool loadIdentity);

    void ZeroMatrix();
    void LoadIdentity();

    // The product this · other (rows of this times columns of other).
    Matrix3 operator*(const Matrix3& other) const;

    FPoint TransformPoint(const FPoint& point) const;
    // All three rows: (x', y', z') = M · (x, y, z).
    Vector3 TransformVector(const Vector3& vector) const;

    // M = T · M, T the translation by (tx, ty).
    void Translate(float tx, float ty);
    // M = R · M with R = [cos a, sin a, 0; -sin a, cos a, 0; 0, 0, 1]: with y growing downward
    // a positive angle turns counter-clockwise on screen. Radians.
    void Rotate(float angle);
    // M = S · M, S = diag(sx, sy, 1).
    void Scale(float sx, float sy);

    // The inverse into out; the zero matrix when the determinant is exactly 0.
    void Inverse(Matrix3& out) const;

    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};

} // namespace Vorn
