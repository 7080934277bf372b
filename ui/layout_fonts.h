// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fonts, by pixel size at 96 dots per inch.

#include <QFont>

namespace solmira {

// The three faces of the layout; where the platform lacks one, the first installed of a few
// look-alikes of the same size and style stands in.
enum class Face { Verdana, MsSansSerif, ArialNarrow };

QFont layout_font(Face face, int pixels, bool bold, bool italic = false);

}  // namespace solmira
