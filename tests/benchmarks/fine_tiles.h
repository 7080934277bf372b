// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Four elevation tiles of 1 arc-second made from the shipped one, as files, for the benchmarks of
// horizons from fine tiles.

#include "shipped_tile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace solmira::bench {

// Four tiles of 1 arc-second, 3601 x 3601 posts, around their common corner, as files in a
// folder of their own: the Ossola heights between its posts, with a few metres of relief of their
// own so that the finer posts differ, under four names, mirrored.
struct FineTiles {
    std::string folder;
    std::vector<std::string> paths;
    FineTiles()
    {
        char name[] = "/tmp/solmira-bench-XXXXXX";
        if (!mkdtemp(name)) return;
        folder = name;
        const std::string& small = ossola_plain();
        const auto post = [&](std::size_t r, std::size_t c) {
            const std::size_t at = (r * 1201 + c) * 2;
            const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(small[at]) << 8 |
                                                     static_cast<unsigned char>(small[at + 1]));
            return static_cast<double>(v);
        };
        std::string bytes(3601u * 3601u * 2u, '\0');
        for (std::size_t r = 0; r < 3601; ++r)
            for (std::size_t c = 0; c < 3601; ++c) {
                const std::size_t r0 = std::min<std::size_t>(r / 3, 1199), c0 = std::min<std::size_t>(c / 3, 1199);
                const double fr = (static_cast<double>(r) - 3.0 * static_cast<double>(r0)) / 3.0;
                const double fc = (static_cast<double>(c) - 3.0 * static_cast<double>(c0)) / 3.0;
                const double a = post(r0, c0), b = post(r0, c0 + 1), d = post(r0 + 1, c0), e = post(r0 + 1, c0 + 1);
                // Voids stay voids; elsewhere the bilinear height and up to 8 m of scatter.
                double h = -32768.0;
                if (a > -32768 && b > -32768 && d > -32768 && e > -32768) {
                    const std::size_t hash = (r * 2654435761u) ^ (c * 40503u);
                    h = std::round(a + (b - a) * fc + (d - a) * fr + (a - b - d + e) * fr * fc +
                                   static_cast<double>(hash % 17) - 8.0);
                }
                const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(h));
                bytes[(r * 3601 + c) * 2] = static_cast<char>(v >> 8);
                bytes[(r * 3601 + c) * 2 + 1] = static_cast<char>(v & 0xFF);
            }
        // Mirrored across the edges they share, so that the ground runs on unbroken from one to the
        // next as a real neighbour's would.
        struct Name {
            const char* name;
            bool flip_rows, flip_columns;
        };
        std::string tile(bytes.size(), '\0');
        for (const Name n : {Name{"N45E007.hgt", true, true}, Name{"N45E008.hgt", true, false},
                             Name{"N46E007.hgt", false, true}, Name{"N46E008.hgt", false, false}}) {
            for (std::size_t r = 0; r < 3601; ++r)
                for (std::size_t c = 0; c < 3601; ++c) {
                    const std::size_t from =
                        ((n.flip_rows ? 3600 - r : r) * 3601 + (n.flip_columns ? 3600 - c : c)) * 2;
                    tile[(r * 3601 + c) * 2] = bytes[from];
                    tile[(r * 3601 + c) * 2 + 1] = bytes[from + 1];
                }
            paths.push_back(folder + "/" + n.name);
            std::FILE* f = std::fopen(paths.back().c_str(), "wb");
            if (!f) continue;
            std::fwrite(tile.data(), 1, tile.size(), f);
            std::fflush(f);
            fsync(fileno(f));  // so that the page cache can let go of them
            std::fclose(f);
        }
    }
    ~FineTiles()
    {
        for (const std::string& p : paths) std::remove(p.c_str());
        if (!folder.empty()) std::remove(folder.c_str());
    }
    // Out of the page cache: the next read goes to the disk.
    void drop_cache() const
    {
        for (const std::string& p : paths) {
            const int fd = open(p.c_str(), O_RDONLY);
            if (fd < 0) continue;
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            close(fd);
        }
    }
};

const FineTiles& fine_tiles()
{
    static const FineTiles tiles;
    return tiles;
}

}  // namespace solmira::bench
