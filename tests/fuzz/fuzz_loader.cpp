// The whole loader on arbitrary DECL, TM12 and PAESI texts, with a list that keeps the entries.

#include "data/loader.h"
#include "fake_resources.h"
#include "fake_toolkit.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // DECL, TM12 and PAESI, separated by the byte 0xFF.
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view texts[3];
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = in.find('\xff');
        texts[i] = in.substr(0, at);
        in = at == std::string_view::npos ? std::string_view() : in.substr(at + 1);
    }
    texts[2] = in;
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
