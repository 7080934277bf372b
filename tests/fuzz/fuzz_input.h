// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fuzz inputs that carry several texts, separated by the byte 0xFF (which none of them holds).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace solmira::fuzzing {

template <std::size_t N>
std::array<std::string_view, N> split_input(const std::uint8_t* data, std::size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, N> parts;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const std::size_t at = in.find('\xff');
        parts[i] = in.substr(0, at);
        in = at == std::string_view::npos ? std::string_view() : in.substr(at + 1);
    }
    parts[N - 1] = in;
    return parts;
}

}  // namespace solmira::fuzzing
