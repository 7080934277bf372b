// SPDX-License-Identifier: GPL-3.0-or-later
// The whole loader on arbitrary DECL, TM12 and PAESI texts, with a list that keeps the entries.

#include "data/loader.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "fuzz_input.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto texts = solmira::fuzzing::split_input<3>(data, size);  // DECL, TM12, PAESI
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
    return 0;
}
