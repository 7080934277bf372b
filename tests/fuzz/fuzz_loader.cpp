// SPDX-License-Identifier: GPL-3.0-or-later
// The whole loader on arbitrary DECL, TM12 and PAESI texts, with a list that keeps the entries,
// and Italy's clock offsets read from an arbitrary ORE and asked across two centuries and more.

#include "data/loader.h"
#include "engine/clock_offsets.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "fuzz_input.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto texts = solmira::fuzzing::split_input<4>(data, size);  // DECL, TM12, PAESI, ORE
    solmira::testing::FakeResources resources;
    resources.texts["DECL"] = std::string(texts[0]);
    resources.texts["TM12"] = std::string(texts[1]);
    resources.texts["PAESI"] = std::string(texts[2]);
    solmira::testing::FakeToolkit toolkit;
    static solmira::Module1 module;  // 65 KB: not on the stack each run
    try {
        solmira::carica_dati(module, toolkit, resources);
    } catch (const solmira::Failure&) {
    }
    try {
        const solmira::ClockOffsets clock(texts[3]);
        // 1800, 1893, 1970, 2026, 2100 and 2400: before, among and after the transitions.
        for (const std::int64_t t : {-5364662400LL, -2429913600LL, 0LL, 1767225600LL, 4102444800LL, 13569465600LL})
            if (std::llabs(clock.offset_at(t)) > 7 * 86400) __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
