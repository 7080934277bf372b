// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a document's pages after the year's table are: the pictures paint them, the table's pages
// number them.

#include <QRect>

#include <functional>

class QPainter;

namespace solmira {

// Pages that follow the table's, numbered with them: paint draws page index (from 0) in area, the
// page's printable area above its number.
struct FollowingPages {
    int count = 0;
    std::function<void(QPainter& painter, const QRect& area, int index)> paint;
};

}  // namespace solmira
