#pragma once

#include "VornAppFramework/graphics/Matrix3.h"

namespace Vorn {

// A translate / rotate / scale record for image drawing. It stays a few plain numbers while the
// combination is simple (translate, rotate, post-translate; or scale about the origin, then
// post-translate), so drawing can take its integer, rotated or stretched paths; a combination
// the parts cannot express switches it to matrix mode, after which every operation goes
// straight into the matrix and the parts are ignored. Graphics reads the parts directly while
// matrixMode is clear.
class Transform {
public:
    Transform() = default;

    // Back to the plain identity (leaves matrix mode).
    void Reset();
    // Adds to the post-translation once a rotation or scale is in use, else to the translation.
    void Translate(float x, float y);
    // Radians; switches to matrix mode when a scale is in use.
    void Rotate(float angle);
    // Stays plain only when no rotation and no translation are in use, sy is not negative, and
    // sx is not negative or flips the stored scale x exactly (their product -1 or 1).
    void Scale(float sx, float sy);
    void Scale(float s);
    // The matrix, rebuilt from the parts first when they changed.
    const Matrix3& GetMatrix();
    // From now on every operation goes into the matrix.
    void SwitchToMatrixMode();

    // Valid while dirty is clear, and always in matrix mode.
    Matrix3 matrix;
    bool dirty = true;
    bool matrixMode = false;
    bool hasRotation = false;
    bool hasScale = false;
    // Applied first.
    float transX = 0.0f;
    float transY = 0.0f;
    // Applied last: translations added after a rotation or scale.
    float postTransX = 0.0f;
    float postTransY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Radians.
    float rotation = 0.0f;

private:
    void RebuildMatrix();
};

} // namespace Vorn
