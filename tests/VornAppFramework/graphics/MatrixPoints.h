#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Matrix3.h"

namespace Vorn::test {

// Where the matrix takes the point (x, y): what a drawing call given that matrix should hit.
inline FPoint Map(const Matrix3& matrix, float x, float y)
{
    return matrix.TransformPoint(FPoint(x, y));
}

} // namespace Vorn::test
