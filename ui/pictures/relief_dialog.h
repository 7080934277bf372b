// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relief map in a dialog of its own, "Luogo": the point chosen on it (the map reads out the
// ground's height under it) is kept with OK and dropped with Annulla.

#include "ui/pictures/relief_view.h"

#include <QDialog>

#include <optional>
#include <vector>

namespace solmira {

struct ChosenPoint {
    double latitude = 0, longitude = 0;
};

class ReliefDialog : public QDialog {
    Q_OBJECT
public:
    // The map around the point, the point chosen at first, those places marked.
    ReliefDialog(TileSource tiles, double latitude, double longitude, std::vector<ReliefMark> marks,
                 QWidget* parent = nullptr);

    ReliefView* view() const { return view_; }
    ChosenPoint point() const { return {view_->latitude(), view_->longitude()}; }

private:
    ReliefView* view_;
};

// Asks for a point on the map around the one given; none when the dialog is cancelled.
std::optional<ChosenPoint> choose_point(QWidget* parent, TileSource tiles, double latitude, double longitude,
                                        std::vector<ReliefMark> marks);

}  // namespace solmira
