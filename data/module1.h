// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two tables: the days of a common year and the comuni. Each user of the engine owns one
// Module1 (the window, the console tool, a test); carica_dati fills it once and it is only read
// afterwards. Slot 0 of each is never used.

#include "core/failure.h"

#include <array>
#include <cstdint>
#include <string>

namespace solmira {

struct DatiGiorno {
    float decl = 0.0f;  // declination of the sun, degrees, north positive
    float tm12 = 0.0f;  // clock time of true noon on the 15 E meridian, decimal hours
};

struct DatiPaese {
    float lat = 0.0f;    // degrees north
    float long_ = 0.0f;  // degrees east, stored as an absolute value
};

// A fixed array whose every access is checked against its index range.
template <typename T, int Size>
class CheckedTable {
public:
    static constexpr int kFirst = 0;
    static constexpr int kLast = Size - 1;

    T& operator[](std::int32_t i) { return slots_[check(i)]; }
    const T& operator[](std::int32_t i) const { return slots_[check(i)]; }

private:
    static std::size_t check(std::int32_t i)
    {
        if (i < kFirst || i > kLast)
            throw Failure(kFailureOutOfRange,
                          "Indice " + std::to_string(i) + " fuori dalla tabella (0-" + std::to_string(kLast) + ")");
        return static_cast<std::size_t>(i);
    }
    std::array<T, Size> slots_{};
};

struct Module1 {
    CheckedTable<DatiGiorno, 367> tab_giorni;  // slots 1..366 are day numbers
    CheckedTable<DatiPaese, 8101> tab_paesi;   // slot p + 1 is the catalogue's entry p
};

}  // namespace solmira
