#include "VornAppFramework/graphics/Transform.h"

namespace Vorn {

void Transform::Reset()
{
    transX = 0.0f;
    transY = 0.0f;
    postTransX = 0.0f;
    postTransY = 0.0f;
    rotation = 0.0f;
    scaleX = 1.0f;
    scaleY = 1.0f;
    hasRotation = false;
    hasScale = false;
    matrixMode = false;
    dirty = true;
}

void Transform::Translate(float x, float y)
{
    if (matrixMode) {
        matrix.Translate(x, y);
        return;
    }
    dirty = true;
    if (hasRotation || hasScale) {
        postTransX += x;
        postTransY += y;
    } else {
        transX += x;
        transY += y;
    }
}

void Transform::Rotate(float angle)
{
    if (!matrixMode && hasScale)
        SwitchToMatrixMode();
    if (matrixMode) {
        matrix.Rotate(angle);
        return;
    }
    rotation += angle;
    dirty = true;
    hasRotation = true;
}

void Transform::Scale(float sx, float sy)
{
    // The plain form scales about the origin before the post-translation, so it cannot follow a
    // translation or a rotation. A negative factor is allowed only as an exact mirror flip of
    // the stored scale, or as the flip back that undoes one.
    const float flipped = sx * scaleX;
    const bool staysPlain = !matrixMode && !hasRotation && transX == 0.0f && transY == 0.0f && sy >= 0.0f &&
                            (sx >= 0.0f || flipped == -1.0f || flipped == 1.0f);
    if (staysPlain) {
        scaleX *= sx;
        scaleY *= sy;
        dirty = true;
        hasScale = true;
        return;
    }
    SwitchToMatrixMode();
    matrix.Scale(sx, sy);
}

void Transform::Scale(float s)
{
    Scale(s, s);
}

const Matrix3& Transform::GetMatrix()
{
    if (dirty)
        RebuildMatrix();
    return matrix;
}

void Transform::SwitchToMatrixMode()
{
    if (matrixMode)
        return;
    matrixMode = true;
    if (dirty)
        RebuildMatrix();
}

void Transform::RebuildMatrix()
{
    matrix.LoadIdentity();
    matrix.m[0][2] = transX;
    matrix.m[1][2] = transY;
    if (hasScale) {
        // Stored, not multiplied in: a plain scale never follows a translation.
        matrix.m[0][0] = scaleX;
        matrix.m[1][1] = scaleY;
    } else if (hasRotation) {
        matrix.Rotate(rotation);
    }
    if (postTransX != 0.0f || postTransY != 0.0f)
        matrix.Translate(postTransX, postTransY);
    dirty = false;
}

} // namespace Vorn
