// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_address.h"

#include "core/failure.h"

namespace solmira {

namespace {

// Counts UTF-8 characters: every byte that is not a continuation byte starts one.
bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string map_commune_text(std::string_view caption)
{
    std::size_t characters = 0;
    for (char c : caption) characters += starts_character(c);
    if (characters < 4)
        throw Failure(kFailureInvalidOperation,
                      "Il nome \"" + std::string(caption) + "\" e' troppo corto per la mappa");
    // Cut before the fourth character from the end.
    std::size_t keep = caption.size();
    for (std::size_t dropped = 0; dropped < 4;) {
        --keep;
        if (starts_character(caption[keep])) ++dropped;
    }
    return std::string(caption.substr(0, keep));
}

std::string map_address(std::string_view base_address, std::string_view commune_text)
{
    std::string address(base_address);
    address += "/viamichelin/ita/dyn/controller/mapPerformPage";
    address += "?expressMap=false&act=&strAddress=&strLocation=";
    // Only the characters that would end or change the query are encoded; every catalogue name
    // goes in exactly as it is.
    for (const char c : commune_text) {
        switch (c) {
            case '&':
                address += "%26";
                break;
            case '#':
                address += "%23";
                break;
            case '%':
                address += "%25";
                break;
            case '+':
                address += "%2B";
                break;
            default:
                address += c;
        }
    }
    address += "&strCP=&strCountry=612&productId=&x=0&y=0";
    return address;
}

std::string_view map_base_address() { return SOLMIRA_MAP_BASE_ADDRESS; }

}  // namespace solmira
