// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shapes the GoogleTest programs repeat: a step that must fail with a given number, the
// window's calculation for one comune and one day, a level horizon and Borgomezzavalle's stored
// one.

#include "core/failure.h"
#include "data/loader.h"
#include "engine/calendar.h"
#include "engine/solar.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "terrain/horizon_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace solmira::testing {

// The Failure that step raises, or nothing when it returns.
template <class Step>
std::optional<Failure> failure_of(Step&& step)
{
    try {
        step();
    } catch (const Failure& f) {
        return f;
    }
    return std::nullopt;
}

// For EXPECT_TRUE: step raises a Failure numbered number; otherwise says what happened instead.
template <class Step>
::testing::AssertionResult fails_with(std::int32_t number, Step&& step)
{
    const std::optional<Failure> f = failure_of(step);
    if (!f) return ::testing::AssertionFailure() << "no failure raised (want " << number << ")";
    if (f->number() != number)
        return ::testing::AssertionFailure()
               << "failure " << f->number() << " \"" << f->description() << "\" (want " << number << ")";
    return ::testing::AssertionSuccess();
}

// The committed texts loaded once, as at start-up: the tables and the list's entries.
struct CommittedCatalogue {
    Module1 module;
    FakeToolkit list;
};
inline const CommittedCatalogue& committed_catalogue()
{
    static const CommittedCatalogue* loaded = [] {
        auto* c = new CommittedCatalogue;
        FakeResources r = committed_resources();
        carica_dati(c->module, c->list, r);
        return c;
    }();
    return *loaded;
}

// Sunrise, true noon and sunset in decimal hours of UTC+1.
struct SunTimes {
    float sunrise = 0.0f, true_noon = 0.0f, sunset = 0.0f;
};

// What the window calculates for a catalogue entry ("ROMA (RM)") on a date: the committed texts
// loaded as at start-up, the entry chosen in the list, the date's day number, the zone meridian
// 15. Fails the test when the entry is not in the list.
inline SunTimes window_times(const std::string& entry, const CalendarDate& date)
{
    const CommittedCatalogue& loaded = committed_catalogue();
    const auto at = std::find(loaded.list.entries.begin(), loaded.list.entries.end(), entry);
    if (at == loaded.list.entries.end()) {
        ADD_FAILURE() << "no entry " << entry;
        return {};
    }
    FakeToolkit toolkit;
    toolkit.selection = static_cast<std::int16_t>(at - loaded.list.entries.begin());
    const std::int16_t day = day_number(date);
    const float zone = 15.0f;
    SunTimes t;
    Orari_sole(loaded.module, toolkit, day, zone, t.sunrise, t.true_noon, t.sunset);
    return t;
}

// A horizon at the same altitude all round, reached to the full 40 km: a wall, or a level
// skyline.
inline Horizon level_horizon(float altitude)
{
    Horizon h;
    h.kind = HorizonKind::terrain;
    h.max_distance_m = 40000;
    h.altitude_deg.assign(360, altitude);
    h.reach_m.assign(360, 40000.0f);
    return h;
}

// Borgomezzavalle's horizon (record 818) as the committed ORIZZONTI stores it, decoded once: a
// deep valley whose winter sun stays behind the mountains. Fails the test when it is not there.
inline const Horizon& borgomezzavalle_horizon()
{
    static const Horizon h = [] {
        for (StoredHorizon& s : decode_horizons(read_committed("ORIZZONTI")))
            if (s.record == 818) return s.horizon;
        ADD_FAILURE() << "no stored horizon for record 818";
        return Horizon{};
    }();
    return h;
}

}  // namespace solmira::testing
