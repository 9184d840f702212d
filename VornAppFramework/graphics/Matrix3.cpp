/*
 * Builds and applies 3x3 float matrices for 2D drawing. Translate, Rotate and Scale each fill in a
 * fresh identity matrix and multiply it onto the left of the current one, so the order of calls
 * matters. Inverse divides signed 2x2 minors by the determinant.
 */
#include "VornAppFramework/graphics/Matrix3.h"

#include <cmath>

namespace Vorn {

namespace {

// The 2x2 determinant left after deleting one row and one column.
float Minor(const float (&m)[3][3], int row, int column)
{
    // The two remaining indices in ascending order, which the cofactor signs in Inverse rely on:
    // deleting row 1 leaves rows 0 and 2.
    const int r0 = row == 0 ? 1 : 0;
    const int r1 = row == 2 ? 1 : 2;
    const int c0 = column == 0 ? 1 : 0;
    const int c1 = column == 2 ? 1 : 2;
    return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
}

} // namespace

Matrix3::Matrix3() = default;

Matrix3::Matrix3(bool loadIdentity)
{
    // The member initialisers have already made the identity.
    if (!loadIdentity)
        ZeroMatrix();
}

void Matrix3::ZeroMatrix()
{
    for (auto& row : m)
        for (float& value : row)
            value = 0.0f;
}

void Matrix3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    Matrix3 result(false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    return result;
}

FPoint Matrix3::TransformPoint(const FPoint& point) const
{
    // The third row is ignored, with no division by a third coordinate.
    return FPoint(m[0][0] * point.x + m[0][1] * point.y + m[0][2], m[1][0] * point.x + m[1][1] * point.y + m[1][2]);
}

Vector3 Matrix3::TransformVector(const Vector3& vector) const
{
    return Vector3(m[0][0] * vector.x + m[0][1] * vector.y + m[0][2] * vector.z,
                   m[1][0] * vector.x + m[1][1] * vector.y + m[1][2] * vector.z,
                   m[2][0] * vector.x + m[2][1] * vector.y + m[2][2] * vector.z);
}

void Matrix3::Translate(float tx, float ty)
{
    // Translate(10, 0) followed by Scale(2, 2) takes (1, 1) to (11, 1), then to (22, 2).
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void Matrix3::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

void Matrix3::Inverse(Matrix3& out) const
{
    // Cofactor expansion along the first row.
    const float det = m[0][0] * Minor(m, 0, 0) - m[0][1] * Minor(m, 0, 1) + m[0][2] * Minor(m, 0, 2);
    // Only an exact 0 stops here; a tiny determinant still divides and gives very large entries.
    if (det == 0.0f) {
        out.ZeroMatrix();
        return;
    }
    Matrix3 result(false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row and column are swapped because the inverse uses the transposed cofactors:
            // result.m[0][1] comes from deleting row 1 and column 0, negated.
            const float cofactor = (i + j) % 2 == 0 ? Minor(m, j, i) : -Minor(m, j, i);
            result.m[i][j] = cofactor / det;
        }
    // Built aside, so that out may be this matrix itself.
    out = result;
}

} // namespace Vorn
