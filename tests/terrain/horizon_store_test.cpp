// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/horizon_store.h"

#include "core/failure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solmira {
namespace {

Horizon sample_horizon(HorizonKind kind)
{
    Horizon h;
    h.kind = kind;
    h.ground_m = -3.4;  // below sea level, as a few polder comuni
    h.max_distance_m = 40000;
    for (int i = 0; i < 360; ++i) {
        // Smooth hills, a cliff at 100 (a change beyond 4 bits), the ends of the stored range.
        float a = static_cast<float>(8.0 * std::sin(i * 0.05) + 3.0);
        if (i >= 100 && i < 110) a = 55.3f;
        if (i == 200) a = -7.0f;
        if (i == 201) a = 75.0f;
        h.altitude_deg.push_back(a);
        h.reach_m.push_back(kind == HorizonKind::partial && i >= 30 && i < 90 ? static_cast<float>(5000 + 37 * i)
                                                                              : 40000.0f);
    }
    return h;
}

TEST(HorizonStore, RoundTripKeepsEachValueWithinItsRounding)
{
    const std::vector<StoredHorizon> in = {
        {818, sample_horizon(HorizonKind::partial)},
        {5, sample_horizon(HorizonKind::none)},  // not stored
        {7896, sample_horizon(HorizonKind::terrain)},
    };
    const std::vector<StoredHorizon> out = decode_horizons(encode_horizons(in));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].record, 818);
    EXPECT_EQ(out[1].record, 7896);
    EXPECT_EQ(out[0].horizon.kind, HorizonKind::partial);
    EXPECT_EQ(out[1].horizon.kind, HorizonKind::terrain);
    for (const std::size_t k : {0u, 2u}) {
        const Horizon& a = in[k].horizon;
        const Horizon& b = out[k == 0 ? 0 : 1].horizon;
        SCOPED_TRACE(k);
        EXPECT_EQ(b.ground_m, -3.0);
        EXPECT_EQ(b.max_distance_m, 40000.0);
        ASSERT_EQ(b.directions(), 360);
        for (int i = 0; i < 360; ++i) {
            SCOPED_TRACE(i);
            const auto at = static_cast<std::size_t>(i);
            const double kept = std::clamp(a.altitude_deg[at], -4.0f, 59.75f);
            EXPECT_LE(std::fabs(b.altitude_deg[at] - kept), 0.125);
            // A stored reach never claims more data than there were, and loses less than 250 m.
            EXPECT_LE(b.reach_m[at], a.reach_m[at]);
            EXPECT_GT(b.reach_m[at], a.reach_m[at] - 250);
            EXPECT_EQ(b.complete(i), a.complete(i));
        }
    }
}

TEST(HorizonStore, DamagedBytesAreRefusedNotRead)
{
    const std::string good = encode_horizons({{818, sample_horizon(HorizonKind::partial)}});
    ASSERT_NO_THROW(decode_horizons(good));
    struct Row {
        const char* why;
        std::string bytes;
    };
    std::string other_magic = good, other_version = good;
    other_magic[0] = 'X';
    other_version[4] = 2;
    // A level horizon's 360 codes take 2 + 359 nibbles, 181 bytes: its partial flag follows at
    // 11 + 4 + 181.
    Horizon level = sample_horizon(HorizonKind::terrain);
    level.altitude_deg.assign(360, 0.0f);
    std::string bad_flag = encode_horizons({{1, level}});
    ASSERT_EQ(bad_flag.size(), 197u);
    bad_flag[196] = 2;
    std::string one_more = good;
    one_more[10] = static_cast<char>(one_more[10] + 1);  // one record more than there are
    const Row rows[] = {
        {"empty", ""},
        {"header only", good.substr(0, 11)},
        {"cut in the altitudes", good.substr(0, 60)},
        {"cut in the reaches", good.substr(0, good.size() - 5)},
        {"a byte too many", good + '\0'},
        {"another format", other_magic},
        {"a later version", other_version},
        {"a record promised but missing", one_more},
        {"a partial flag neither 0 nor 1", bad_flag},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        try {
            decode_horizons(row.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureTypeMismatch);
        }
    }
}

TEST(HorizonStore, ChangesLeavingTheCodesRangeAreRefused)
{
    // Header for one record of 4 directions, the first code 255 and then a step of +7.
    std::string bytes = std::string("SOLH\x01\x00\x04\x01\x90\x00\x01", 11);
    bytes += std::string("\x00\x01\x00\x00", 4);
    bytes += std::string("\xFF\xE7\x77\x00", 4);
    try {
        decode_horizons(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
        EXPECT_NE(f.description().find("fuori scala"), std::string::npos) << f.description();
    }
}

// One resource holds one shape of horizon: a record of fewer directions would be read past its end.
TEST(HorizonStore, HorizonsOfDifferentShapesAreNotWrittenTogether)
{
    Horizon coarse = sample_horizon(HorizonKind::terrain);
    coarse.altitude_deg.resize(90);
    coarse.reach_m.resize(90);
    Horizon shorter = sample_horizon(HorizonKind::terrain);
    shorter.max_distance_m = 20000;
    for (const Horizon& odd : {coarse, shorter}) {
        EXPECT_THROW(encode_horizons({{1, sample_horizon(HorizonKind::terrain)}, {2, odd}}), Failure);
    }
    EXPECT_THROW(encode_horizons({{70000, sample_horizon(HorizonKind::terrain)}}), Failure);
}

}  // namespace
}  // namespace solmira
