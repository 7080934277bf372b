// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped Ossola tile, compressed as it is kept and inflated as a user's plain .hgt would be.

#include <fstream>
#include <sstream>
#include <string>

#include <zlib.h>

namespace solmira::bench {

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const std::string& ossola_gzip()
{
    static const std::string bytes = read_bytes(std::string(SOLMIRA_DEM_SOURCE) + "/N46E008.hgt.gz");
    return bytes;
}

inline const std::string& ossola_plain()
{
    static const std::string bytes = [] {
        std::string out(1201u * 1201u * 2u, '\0');
        z_stream z{};
        inflateInit2(&z, 16 + MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ossola_gzip().data()));
        z.avail_in = static_cast<uInt>(ossola_gzip().size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return out;
    }();
    return bytes;
}

}  // namespace solmira::bench
