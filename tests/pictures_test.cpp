// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded pictures are of the formats and pixel sizes the window is laid out for.

#include "fake_resources.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace solmira {
namespace {

using testing::read_committed;

// Reads the committed GIF, JPEG and ICO files byte by byte and compares their headers with the
// expected formats and sizes, without decoding any pixels. Small helpers fetch numbers at a byte
// offset, in either byte order; each test then walks its format's blocks, segments or directory
// entries with them. All byte reads through the helpers are bounds-checked, so a truncated file
// ends in an out_of_range exception, not a stray read.
unsigned u8(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b.at(i)); }
// Low byte first, as GIF and ICO store numbers: bytes 54 00 in hex give 84.
unsigned le16(const std::string& b, std::size_t i) { return u8(b, i) | u8(b, i + 1) << 8; }
// High byte first, as JPEG and PNG store them.
unsigned be16(const std::string& b, std::size_t i) { return u8(b, i) << 8 | u8(b, i + 1); }
std::uint32_t le32(const std::string& b, std::size_t i) { return le16(b, i) | std::uint32_t{le16(b, i + 2)} << 16; }

// What read_gif gathers; global_colours stays 0 when the file has no global table.
struct GifFacts {
    unsigned width = 0, height = 0, global_colours = 0, frames = 0;
    bool transparent_colour = false;
};

// Walks the blocks with i as the cursor. Every turn moves i forward, so the loop ends at the
// trailer, at an unknown block or by the exception from u8.
GifFacts read_gif(const std::string& b)
{
    GifFacts g;
    EXPECT_EQ(b.substr(0, 6), "GIF89a");
    g.width = le16(b, 6);
    g.height = le16(b, 8);
    const unsigned packed = u8(b, 10);
    // Six bytes of signature and seven of screen descriptor come before the optional colour table.
    std::size_t i = 13;
    if (packed & 0x80) {
        // The low three bits hold the exponent less one: 7 gives 256 colours, a table of 768
        // bytes.
        g.global_colours = 1u << ((packed & 7) + 1);
        i += 3 * g.global_colours;
    }
    // Sub-blocks are a length byte and that many bytes, ended by a zero length; i must stand on a
    // length byte when this is called.
    auto skip_sub_blocks = [&] {
        while (u8(b, i) != 0) i += u8(b, i) + 1;
        ++i;
    };
    for (;;) {
        const unsigned block = u8(b, i++);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {
            const unsigned label = u8(b, i++);
            // Here i is on the sub-block's length, so the flags are one further on. It is only
            // peeked at, leaving i where skip_sub_blocks needs it.
            if (label == 0xF9) g.transparent_colour |= (u8(b, i + 1) & 1) != 0;
            skip_sub_blocks();
        } else if (block == 0x2C) {
            ++g.frames;
            // The descriptor after the 0x2C is nine bytes, its flags the last; a local colour
            // table may follow.
            const unsigned local = u8(b, i + 8);
            i += 9;
            if (local & 0x80) i += 3u * (1u << ((local & 7) + 1));
            ++i;  // LZW minimum code size
            skip_sub_blocks();
        } else {
            // An unknown block's length can't be told, so the walk stops with the facts found so
            // far.
            ADD_FAILURE() << "unknown GIF block " << block;
            break;
        }
    }
    return g;
}

TEST(Pictures, SunPicturesAreSingleFrameGifsWithOneTransparentColour)
{
    struct Case {
        const char* file;
        unsigned width, height;
    };
    for (const Case& c : {Case{"sorge.gif", 84, 45}, Case{"mezz.gif", 70, 47}, Case{"tram.gif", 82, 75},
                          Case{"sorge@2x.gif", 168, 90}, Case{"mezz@2x.gif", 140, 94}, Case{"tram@2x.gif", 164, 150}}) {
        SCOPED_TRACE(c.file);
        const GifFacts g = read_gif(read_committed(c.file));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.global_colours, 256u);
        EXPECT_EQ(g.frames, 1u);
        EXPECT_TRUE(g.transparent_colour);
    }
}

TEST(Pictures, BackgroundIsABaselineColourJpeg)
{
    for (const auto& [file, scale] : {std::pair{"sky.jpg", 1u}, std::pair{"sky@2x.jpg", 2u}}) {
        SCOPED_TRACE(file);
        const std::string b = read_committed(file);
        ASSERT_EQ(be16(b, 0), 0xFFD8u);
        std::size_t i = 2;
        bool found = false;
        while (i + 4 < b.size() && !found) {
            ASSERT_EQ(u8(b, i), 0xFFu);
            const unsigned marker = u8(b, i + 1);
            EXPECT_NE(marker, 0xC2u) << "progressive";
            if (marker == 0xC0) {
                found = true;
                EXPECT_EQ(be16(b, i + 5), 600u * scale);  // height
                EXPECT_EQ(be16(b, i + 7), 800u * scale);  // width
                EXPECT_EQ(u8(b, i + 9), 3u);              // colour components
            }
            // A segment's length counts its own two bytes but not the marker's, hence the 2 added.
            i += 2 + be16(b, i + 2);
        }
        EXPECT_TRUE(found) << "no baseline frame header";
    }
}

// The classic 32-pixel, 16-colour image with its mask first (what a reader of one image takes),
// then the same picture in true colour for small icons, scaled screens and large views.
TEST(Pictures, IconHoldsTheClassicImageAndFourOtherSizes)
{
    const std::string b = read_committed("solmira.ico");
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);  // icon
    struct Expected {
        unsigned size, colours, bits;
        bool png;
    };
    const Expected expected[] = {
        {32, 16, 4, false}, {16, 0, 32, false}, {48, 0, 32, false}, {64, 0, 32, false}, {256, 0, 32, true}};
    ASSERT_EQ(le16(b, 4), std::size(expected));
    // The directory's end, 6 + 16 * 5 = 86, where the first image must start; from then on end
    // follows each image.
    std::uint32_t end = 6 + 16 * std::size(expected);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.size);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(u8(b, entry), e.size % 256);  // 0 stands for 256
        EXPECT_EQ(u8(b, entry + 1), e.size % 256);
        EXPECT_EQ(u8(b, entry + 2), e.colours);
        EXPECT_EQ(le16(b, entry + 6), e.bits);
        const std::uint32_t size = le32(b, entry + 8), offset = le32(b, entry + 12);
        ASSERT_EQ(offset, end);  // one after another, nothing between
        end = offset + size;
        ASSERT_LE(end, b.size());
        if (e.png) {
            EXPECT_EQ(b.substr(offset, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            // The width is four bytes at 16, high byte first, so its low half is at 18.
            EXPECT_EQ(be16(b, offset + 18), e.size);  // IHDR's width and height
            EXPECT_EQ(be16(b, offset + 22), e.size);
            // A PNG entry has no bitmap header, palette or mask, so the checks below don't apply.
            continue;
        }
        EXPECT_EQ(le32(b, offset + 4), e.size);
        EXPECT_EQ(le32(b, offset + 8), 2 * e.size);  // colour bitmap and mask
        EXPECT_EQ(le16(b, offset + 14), e.bits);
        // Header, palette, pixels and the 1-bit mask, its rows padded to 4 bytes.
        const std::uint32_t palette = e.colours * 4, mask = e.size * ((e.size + 31) / 32 * 4);
        // For the 32-pixel image: 40 + 64 + 512 + 128 = 744 bytes.
        EXPECT_EQ(size, 40 + palette + e.size * e.size * e.bits / 8 + mask);
        // The mask leaves some pixels transparent and some not.
        unsigned set = 0;
        // The mask is the image's last part, so it is found by counting back from end.
        for (std::size_t k = end - mask; k < end; ++k) set += static_cast<unsigned>(std::popcount(u8(b, k)));
        EXPECT_GT(set, 0u);
        EXPECT_LT(set, e.size * e.size);
    }
    // No bytes may follow the last image.
    EXPECT_EQ(end, b.size());
}

}  // namespace
}  // namespace solmira
