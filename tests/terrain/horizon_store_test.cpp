// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/horizon_store.h"

#include "core/failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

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

constexpr StoredPoint kViganella{46051730, 8193740};

// Comuni and localities given in any order come back the comuni's first, in their order, then the
// localities' by their points, each under its own key.
TEST(HorizonStore, RoundTripKeepsEachValueWithinItsRounding)
{
    std::vector<StoredHorizon> in = {
        {0, sample_horizon(HorizonKind::terrain), kViganella},
        {818, sample_horizon(HorizonKind::partial)},
        {0, sample_horizon(HorizonKind::partial), StoredPoint{-35500000, -179999999}},
        {5, sample_horizon(HorizonKind::none)},                            // not stored
        {0, sample_horizon(HorizonKind::none), StoredPoint{45000000, 0}},  // nor this
        {7896, sample_horizon(HorizonKind::terrain)},
    };
    // Grounds apart, to tell the records apart.
    in[0].horizon.ground_m = 582.4;
    in[2].horizon.ground_m = 4807.6;
    const std::vector<StoredHorizon> out = decode_horizons(encode_horizons(in));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].record, 818);
    EXPECT_EQ(out[1].record, 7896);
    EXPECT_FALSE(out[0].point || out[1].point);
    EXPECT_EQ(out[2].point, (StoredPoint{-35500000, -179999999}));
    EXPECT_EQ(out[3].point, kViganella);
    EXPECT_EQ(out[2].record, 0);
    EXPECT_EQ(out[3].record, 0);
    // Which record came from which: the output's place of each stored input.
    const std::pair<std::size_t, std::size_t> pairs[] = {{1, 0}, {5, 1}, {2, 2}, {0, 3}};
    for (const auto& [k, o] : pairs) {
        const Horizon& a = in[k].horizon;
        const Horizon& b = out[o].horizon;
        SCOPED_TRACE(k);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.ground_m, std::round(a.ground_m));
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
    std::string other_magic = good, older_version = good, later_version = good;
    other_magic[0] = 'X';
    older_version[4] = 1;
    later_version[4] = 3;
    // A level horizon's 360 codes take 2 + 359 nibbles, 181 bytes: its partial flag follows at
    // 11 + 4 + 181, then the count of localities, none.
    Horizon level = sample_horizon(HorizonKind::terrain);
    level.altitude_deg.assign(360, 0.0f);
    std::string bad_flag = encode_horizons({{1, level}});
    ASSERT_EQ(bad_flag.size(), 199u);
    bad_flag[196] = 2;
    std::string one_more = good;
    one_more[10] = static_cast<char>(one_more[10] + 1);  // one record more than there are

    // Two localities of level horizons and no comune: a record is 8 + 2 + 181 + 1 bytes, the
    // first from 13.
    const std::string two = encode_horizons({{0, level, StoredPoint{45000000, 7000000}}, {0, level, kViganella}});
    ASSERT_EQ(two.size(), 13u + 2 * 192);
    ASSERT_NO_THROW(decode_horizons(two));
    const auto with_point = [&](std::size_t at, const StoredPoint& p) {
        std::string bytes = two;
        for (const std::int32_t v : {p.latitude_e6, p.longitude_e6})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes[at++] = static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF);
        return bytes;
    };
    std::string locality_more = two;
    locality_more[12] = 3;  // three localities promised, two there
    const Row rows[] = {
        {"empty", ""},
        {"header only", good.substr(0, 11)},
        {"cut in the altitudes", good.substr(0, 60)},
        {"cut in the reaches", good.substr(0, good.size() - 5)},
        {"no count of localities", good.substr(0, good.size() - 2)},
        {"a byte too many", good + '\0'},
        {"another format", other_magic},
        {"the older version, without localities", older_version},
        {"a later version", later_version},
        {"a record promised but missing", one_more},
        {"a partial flag neither 0 nor 1", bad_flag},
        {"a locality promised but missing", locality_more},
        {"cut in a locality's point", two.substr(0, 13 + 192 + 5)},
        {"localities out of order", with_point(13 + 192, StoredPoint{44000000, 7000000})},
        {"a point twice", with_point(13 + 192, StoredPoint{45000000, 7000000})},
        {"a latitude off the globe", with_point(13, StoredPoint{-90000001, 7000000})},
        {"a longitude off the globe", with_point(13, StoredPoint{45000000, 180000001})},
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
    std::string bytes = std::string("SOLH\x02\x00\x04\x01\x90\x00\x01", 11);
    bytes += std::string("\x00\x01\x00\x00", 4);
    bytes += std::string("\xFF\xE7\x77\x00", 4);
    bytes += std::string("\x00\x00", 2);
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
    // A locality's key is its point: one point, one horizon, and only points on the globe.
    const Horizon h = sample_horizon(HorizonKind::terrain);
    EXPECT_THROW(encode_horizons({{0, h, kViganella}, {0, h, kViganella}}), Failure);
    EXPECT_THROW(encode_horizons({{0, h, StoredPoint{90000001, 0}}}), Failure);
}

// The key of a locality's point is the localities text's decimals as written, whichever double
// they were read into; a point off the globe has none.
TEST(HorizonStore, PointKeys)
{
    struct Case {
        double latitude, longitude;
        std::optional<StoredPoint> key;
    };
    const Case cases[] = {
        {46.05173, 8.19374, kViganella},
        {45.9126, 9.33378, StoredPoint{45912600, 9333780}},
        {37.000001, 15.999999, StoredPoint{37000001, 15999999}},
        {-0.0000004, -12.5, StoredPoint{0, -12500000}},
        {90.0, -180.0, StoredPoint{90000000, -180000000}},
        {90.000001, 8.0, std::nullopt},
        {46.0, 180.5, std::nullopt},
        {std::nan(""), 8.0, std::nullopt},
        {46.0, HUGE_VAL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.longitude));
        EXPECT_EQ(stored_point(c.latitude, c.longitude), c.key);
    }
}

}  // namespace
}  // namespace solmira
