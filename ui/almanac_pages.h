// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's almanac on paper: pages laid out and painted without a window, for the PDF and the
// printer alike.

#include "ui/almanac_model.h"

#include <QFont>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace solmira {

// Months as the pages take them: never split, as many whole months as a page holds.
std::vector<std::vector<int>> pages_of_months(const std::vector<AlmanacDay>& days, int rows_per_page);

// Paints the model's days on device at dpi under heading (two lines), in the family of base.
void paint_almanac_pages(QPagedPaintDevice& device, int dpi, const AlmanacModel& model, const QString& heading,
                         const QFont& base);

}  // namespace solmira
