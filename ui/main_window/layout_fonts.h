// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fonts, by pixel size at 96 dots per inch.

#include "ui/main_window/window_layout.h"

#include <QFont>

namespace solmira {

// Where the platform lacks the face, the first installed of a few look-alikes of the same size
// and style stands in.
QFont layout_font(Face face, int pixels, bool bold, bool italic = false);
inline QFont layout_font(const LayoutFont& f) { return layout_font(f.face, f.pixels, f.bold, f.italic); }

}  // namespace solmira
