/*
 * Pins down the arithmetic and call order of the 3x3 float matrix, then checks the transform that
 * is built on it. The matrix tests compare results with hand-worked values, exactly where the
 * numbers are representable and within a tolerance where sines and cosines take part. The
 * transform tests run sequences of move, turn and scale calls and look both at the stored parts
 * and at the matrix made from them. Their expected matrices come from the same calls on a plain
 * matrix, so they rest on the matrix tests holding.
 */
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/Transform.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace Vorn {

// GoogleTest finds this printer by argument-dependent lookup, which does not look into an unnamed
// namespace, so it has to stand directly in Vorn. Without it PrintToString would have no readable
// form for a failed matrix.
static void PrintTo(const Matrix3& matrix, std::ostream* out)
{
    *out << "[";
    for (int i = 0; i < 3; ++i)
        *out << (i > 0 ? "; " : "") << matrix.m[i][0] << ", " << matrix.m[i][1] << ", " << matrix.m[i][2];
    *out << "]";
}

namespace {

// Rounded to float, the angle is not exactly a quarter turn, so its cosine is a tiny nonzero
// number. Results that use it are compared with Tolerance.
constexpr float QuarterTurn = static_cast<float>(test::Pi / 2);
constexpr float Tolerance = 1e-5f;

Matrix3 MakeMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
    Matrix3 matrix;
    const float values[3][3] = {{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix.m[i][j] = values[i][j];
    return matrix;
}

// Bit-for-bit equality of the nine values.
testing::AssertionResult SameMatrix(const Matrix3& actual, const Matrix3& expected)
{
    // The comparison uses ==, so 0 and -0 count as equal, while a NaN fails even against another
    // NaN. The first differing element ends the search and is named in the message.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(actual.m[i][j] == expected.m[i][j]))
                return testing::AssertionFailure()
                       << "m" << i << j << " is " << actual.m[i][j] << ", expected " << expected.m[i][j] << "\n  actual "
                       << testing::PrintToString(actual) << "\nexpected " << testing::PrintToString(expected);
    return testing::AssertionSuccess();
}

testing::AssertionResult NearMatrix(const Matrix3& actual, const Matrix3& expected)
{
    // The tolerance is absolute for each element, not relative, which suits expected values near 1
    // such as those of the identity.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(actual.m[i][j] - expected.m[i][j]) > Tolerance)
                return testing::AssertionFailure()
                       << "m" << i << j << " is " << actual.m[i][j] << ", expected " << expected.m[i][j] << "\n  actual "
                       << testing::PrintToString(actual) << "\nexpected " << testing::PrintToString(expected);
    return testing::AssertionSuccess();
}

const Matrix3 Identity = MakeMatrix(1, 0, 0, 0, 1, 0, 0, 0, 1);
const Matrix3 Zero = MakeMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0);

TEST(Matrix3, ConstructionAndReset)
{
    EXPECT_TRUE(SameMatrix(Matrix3(), Identity));
    EXPECT_TRUE(SameMatrix(Matrix3(true), Identity));
    EXPECT_TRUE(SameMatrix(Matrix3(false), Zero));

    Matrix3 matrix = MakeMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
    matrix.ZeroMatrix();
    EXPECT_TRUE(SameMatrix(matrix, Zero));
    matrix.LoadIdentity();
    EXPECT_TRUE(SameMatrix(matrix, Identity));
}

TEST(Matrix3, ProductIsRowsTimesColumns)
{
    const Matrix3 a = MakeMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3 b = MakeMatrix(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // The first element is 1*9 + 2*6 + 3*3 = 30. In the other order it is 9*1 + 8*4 + 7*7 = 90, so
    // swapped operands cannot pass.
    EXPECT_TRUE(SameMatrix(a * b, MakeMatrix(30, 24, 18, 84, 69, 54, 138, 114, 90)));
    EXPECT_TRUE(SameMatrix(b * a, MakeMatrix(90, 114, 138, 54, 69, 84, 18, 24, 30)));
}

TEST(Matrix3, TransformPointIgnoresTheThirdRowAndVectorUsesIt)
{
    const Matrix3 matrix = MakeMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // x is 1*10 + 2*100 + 3 = 213 and y is 4*10 + 5*100 + 6 = 546. The point counts as having a
    // third coordinate of 1, and there is no division by what the third row would give.
    const FPoint point = matrix.TransformPoint(FPoint(10.0f, 100.0f));
    EXPECT_EQ(point.x, 213.0f);
    EXPECT_EQ(point.y, 546.0f);

    // Here the third coordinate is the vector's own: x is 1 + 20 + 300 = 321, and the third row
    // gives z as 7 + 80 + 900 = 987.
    const Vector3 vector = matrix.TransformVector(Vector3(1.0f, 10.0f, 100.0f));
    EXPECT_EQ(vector.x, 321.0f);
    EXPECT_EQ(vector.y, 654.0f);
    EXPECT_EQ(vector.z, 987.0f);
}

TEST(Matrix3, OperationsMultiplyFromTheLeft)
{
    Matrix3 matrix;
    matrix.Rotate(QuarterTurn);
    const FPoint turned = matrix.TransformPoint(FPoint(1.0f, 0.0f));
    // Counter-clockwise on a y-down screen: the x axis turns toward negative y.
    EXPECT_NEAR(turned.x, 0.0f, Tolerance);
    EXPECT_NEAR(turned.y, -1.0f, Tolerance);

    // Translate, Rotate, Translate apply to points in the order of the calls.
    Matrix3 sequence;
    sequence.Translate(1.0f, 0.0f);
    sequence.Rotate(QuarterTurn);
    sequence.Translate(10.0f, 20.0f);
    // The point goes from (1, 0) to (2, 0), turns to (0, -2) and ends at (10, 18).
    const FPoint moved = sequence.TransformPoint(FPoint(1.0f, 0.0f));
    EXPECT_NEAR(moved.x, 10.0f, Tolerance);
    EXPECT_NEAR(moved.y, 18.0f, Tolerance);

    Matrix3 scaled;
    scaled.Translate(3.0f, 4.0f);
    // Scaling after the move also scales the stored translation: 3 * 2 = 6 and 4 * -0.5 = -2.
    // Multiplying from the right would leave it at 3 and 4.
    scaled.Scale(2.0f, -0.5f);
    EXPECT_TRUE(SameMatrix(scaled, MakeMatrix(2, 0, 6, 0, -0.5f, -2, 0, 0, 1)));
}

TEST(Matrix3, Inverse)
{
    Matrix3 matrix;
    matrix.Scale(2.0f, 4.0f);
    matrix.Rotate(0.7f);
    matrix.Translate(-30.0f, 12.5f);
    Matrix3 inverse(false);
    matrix.Inverse(inverse);
    // The determinant is 2 * 4 = 8, far from zero. Both orders are checked, since a true inverse
    // works from either side.
    EXPECT_TRUE(NearMatrix(matrix * inverse, Identity));
    EXPECT_TRUE(NearMatrix(inverse * matrix, Identity));

    // Exact for a matrix whose cofactors and determinant are small integers.
    const Matrix3 integral = MakeMatrix(2, 0, 4, 0, 1, -3, 0, 0, 1);
    Matrix3 integralInverse;
    integral.Inverse(integralInverse);
    // The matrix maps x to 2x + 4 and y to y - 3, so the way back is 0.5x - 2 and y + 3.
    EXPECT_TRUE(SameMatrix(integralInverse, MakeMatrix(0.5f, 0, -2, 0, 1, 3, 0, 0, 1)));

    // The result may be written over the matrix itself.
    Matrix3 inPlace = integral;
    // Inverse must therefore finish reading the elements it needs before it overwrites them.
    inPlace.Inverse(inPlace);
    EXPECT_TRUE(SameMatrix(inPlace, integralInverse));
}

TEST(Matrix3, InverseOfSingularMatrixIsZero)
{
    // Proportional rows, all zeros, and a y row without x or y terms: each has a determinant of
    // exactly 0.
    const Matrix3 singular[] = {
        MakeMatrix(1, 2, 3, 2, 4, 6, 0, 0, 1),
        MakeMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0),
        MakeMatrix(1, 0, 5, 0, 0, 7, 0, 0, 1),
    };
    for (const Matrix3& matrix : singular) {
        SCOPED_TRACE(testing::PrintToString(matrix));
        // Starting from nines shows that the zeros are written by Inverse and not left over.
        Matrix3 out = MakeMatrix(9, 9, 9, 9, 9, 9, 9, 9, 9);
        matrix.Inverse(out);
        EXPECT_TRUE(SameMatrix(out, Zero));
    }
}

TEST(Transform, DefaultsAndReset)
{
    Transform transform;
    EXPECT_TRUE(transform.dirty);
    EXPECT_FALSE(transform.matrixMode);
    // GetMatrix builds the matrix on demand and clears dirty, so the flag has to be checked before
    // this call as well as after it.
    EXPECT_TRUE(SameMatrix(transform.GetMatrix(), Identity));
    EXPECT_FALSE(transform.dirty);

    transform.Translate(1.0f, 2.0f);
    transform.Rotate(0.5f);
    transform.Scale(2.0f, 2.0f);
    // Scaling after a rotation is what forces matrix mode. Without it the checks below would not
    // show that Reset leaves that mode.
    ASSERT_TRUE(transform.matrixMode);
    transform.Reset();
    EXPECT_FALSE(transform.matrixMode);
    EXPECT_FALSE(transform.hasRotation);
    EXPECT_FALSE(transform.hasScale);
    EXPECT_TRUE(transform.dirty);
    EXPECT_EQ(transform.transX, 0.0f);
    EXPECT_EQ(transform.transY, 0.0f);
    EXPECT_EQ(transform.postTransX, 0.0f);
    EXPECT_EQ(transform.postTransY, 0.0f);
    EXPECT_EQ(transform.scaleX, 1.0f);
    EXPECT_EQ(transform.scaleY, 1.0f);
    EXPECT_EQ(transform.rotation, 0.0f);
    EXPECT_TRUE(SameMatrix(transform.GetMatrix(), Identity));
}

// Which call sequences keep the transform in its plain parts, and what the parts then hold.
TEST(Transform, PlainOrMatrixMode)
{
    enum Op { Translate, Rotate, Scale };
    struct Step {
        Op op;
        float a;
        float b;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        bool matrixMode;
        float scaleX;
        float postTransX;
    };
    // The resulting scale decides, not the single factor: 0.5 * -2 = -1 stays plain, while -2
    // alone does not. In matrix mode the parts keep their values from before the switch, so "scale
    // then rotate" still holds 2 and "scaled mirror" still holds 1.
    const Row rows[] = {
        {"mirror", {{Scale, -1, 1}}, false, -1, 0},
        {"mirror and back", {{Scale, -1, 1}, {Scale, -1, 1}}, false, 1, 0},
        {"scaled mirror", {{Scale, -2, 1}}, true, 1, 0},
        {"mirror of a half scale", {{Scale, 0.5f, 1}, {Scale, -2, 1}}, false, -1, 0},
        {"negative y scale", {{Scale, 1, -1}}, true, 1, 0},
        {"translate then scale", {{Translate, 5, 0}, {Scale, 2, 2}}, true, 1, 0},
        {"scale then translate", {{Scale, 2, 2}, {Translate, 5, 0}}, false, 2, 5},
        {"rotate then scale", {{Rotate, 0.5f, 0}, {Scale, 2, 2}}, true, 1, 0},
        {"scale then rotate", {{Scale, 2, 2}, {Rotate, 0.5f, 0}}, true, 2, 0},
        {"translate, rotate, translate", {{Translate, 1, 2}, {Rotate, 0.5f, 0}, {Translate, 3, 0}}, false, 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Transform transform;
        for (const Step& step : row.steps) {
            if (step.op == Translate)
                transform.Translate(step.a, step.b);
            else if (step.op == Rotate)
                transform.Rotate(step.a);
            else
                transform.Scale(step.a, step.b);
        }
        EXPECT_EQ(transform.matrixMode, row.matrixMode);
        EXPECT_EQ(transform.scaleX, row.scaleX);
        EXPECT_EQ(transform.postTransX, row.postTransX);
    }
}

TEST(Transform, PlainPartsBuildTheirMatrix)
{
    Transform moved;
    moved.Translate(1.0f, 2.0f);
    moved.Rotate(0.5f);
    moved.Translate(3.0f, 4.0f);
    EXPECT_EQ(moved.transX, 1.0f);
    EXPECT_EQ(moved.transY, 2.0f);
    EXPECT_EQ(moved.rotation, 0.5f);
    EXPECT_EQ(moved.postTransY, 4.0f);
    Matrix3 expected;
    expected.Translate(1.0f, 2.0f);
    expected.Rotate(0.5f);
    expected.Translate(3.0f, 4.0f);
    // Exact equality holds only while GetMatrix performs the same float operations in the same
    // order as these three calls.
    EXPECT_TRUE(SameMatrix(moved.GetMatrix(), expected));

    // A plain scale is stored on the diagonal, the post-translation applied after it.
    Transform scaled;
    scaled.Scale(2.0f);
    scaled.Scale(1.5f, 3.0f);
    scaled.Translate(5.0f, -1.0f);
    // The scales multiply to 2 * 1.5 = 3 and 2 * 3 = 6, which also shows that the one-argument
    // Scale sets both axes. The later move stays at 5 and -1, unscaled.
    EXPECT_TRUE(SameMatrix(scaled.GetMatrix(), MakeMatrix(3, 0, 5, 0, 6, -1, 0, 0, 1)));
}

TEST(Transform, MatrixModeKeepsWhatCameBefore)
{
    // The switch builds the matrix from the parts, then every call goes straight into it.
    Transform transform;
    transform.Translate(5.0f, 0.0f);
    transform.Rotate(0.3f);
    // This call makes the switch, because a scale after a move or turn does not fit the plain
    // parts.
    transform.Scale(2.0f, 2.0f);
    transform.Translate(1.0f, 1.0f);
    transform.Rotate(-0.2f);
    ASSERT_TRUE(transform.matrixMode);

    Matrix3 expected;
    expected.Translate(5.0f, 0.0f);
    expected.Rotate(0.3f);
    expected.Scale(2.0f, 2.0f);
    expected.Translate(1.0f, 1.0f);
    expected.Rotate(-0.2f);
    EXPECT_TRUE(SameMatrix(transform.GetMatrix(), expected));

    // The parts no longer count once in matrix mode.
    EXPECT_EQ(transform.postTransX, 0.0f);
    // The first angle remains from before the switch; the later -0.2 went only into the matrix.
    EXPECT_EQ(transform.rotation, 0.3f);
}

} // namespace
} // namespace Vorn
