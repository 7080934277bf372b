// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the main window's layout as shell variables, for the tests that drive the window on a
// screen by its coordinates (tests/window_layout.sh).
//
//   gen_window_layout OUT
//
// client_x, client_y: the client area's top-left corner on the screen; for each control
// NAME_x, NAME_y, NAME_w, NAME_h: its rectangle from that corner, the frame's controls included.

#include "ui/main_window/window_layout.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_window_layout OUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "# SPDX-License-Identifier: GPL-3.0-or-later\n"
                 "# The main window's layout on the screen, made from ui/main_window/window_layout.h by\n"
                 "# tools/gen_window_layout.cpp (a test checks that they agree): the client area's corner, and\n"
                 "# each control's rectangle from it.\n");
    const solmira::LayoutRect& area = solmira::kClientArea;
    std::fprintf(out, "client_x=%d\nclient_y=%d\nclient_w=%d\nclient_h=%d\n", area.x, area.y, area.width, area.height);
    for (const solmira::ControlLayout& c : solmira::kWindowLayout) {
        const solmira::LayoutRect r = solmira::in_client_area(c);
        std::fprintf(out, "%s_x=%d %s_y=%d %s_w=%d %s_h=%d\n", c.name, r.x, c.name, r.y, c.name, r.width, c.name,
                     r.height);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
