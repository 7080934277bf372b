// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/precession.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solmira {
namespace {

// The check values that ERFA, the open edition of the IAU's SOFA library, publishes for its
// routines of the same expressions (its test program t_erfa_c.c): a mistyped coefficient shows.
TEST(Precession, PolesAndMatrixOfThePublishedChecks)
{
    const Vector3 ecliptic = ecliptic_pole(-1500.0);
    const Vector3 ecliptic_check = {0.4768625676477096525e-3, -0.4052259533091875112, 0.9142164401096448012};
    const Vector3 equator = equator_pole(-2500.0);
    const Vector3 equator_check = {-0.3586652560237326659, -0.1996978910771128475, 0.9118552442250819624};
    const std::array<Vector3, 3> matrix = precession_matrix(1666.666);
    const std::array<Vector3, 3> matrix_check = {
        Vector3{0.9967044141159213819, 0.7437801893193210840e-1, 0.3237624409345603401e-1},
        Vector3{-0.7437802731819618167e-1, 0.9972293894454533070, -0.1205768842723593346e-2},
        Vector3{-0.3237622482766575399e-1, -0.1206286039697609008e-2, 0.9994750246704010914},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ecliptic[i], ecliptic_check[i], 1e-14) << i;
        EXPECT_NEAR(equator[i], equator_check[i], 1e-14) << i;
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(matrix[i][j], matrix_check[i][j], 1e-14) << i << j;
    }
}

// At 2000 the frame is the J2000 one and the obliquity the IAU 2006 value, 84381.406".
TEST(Precession, AtJ2000)
{
    const std::array<Vector3, 3> m = precession_matrix(2000.0);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, 1e-9) << i << j;
    EXPECT_NEAR(mean_obliquity(2000.0) * 3600.0, 84381.406, 0.001);
}

}  // namespace
}  // namespace solmira
