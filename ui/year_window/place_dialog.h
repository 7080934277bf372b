// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Luogo…": the place the year's window answers for. The comune's own point, one of its
// localities, one of "I miei luoghi", a point typed as maps and GPS units write it, or one chosen
// on the relief map; a place can be saved under a name, renamed and removed.

#include "catalogue/places.h"
#include "catalogue/saved_places.h"
#include "data/place.h"
#include "ui/pictures/relief_view.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace solmira {

class PlaceDialog : public QDialog {
    Q_OBJECT
public:
    // choices: the comune's own point and its localities, offered first; point makes a place of
    // a point the user gave (name "" for none).
    PlaceDialog(const Place& current, std::vector<Place> choices, SavedPlaces& saved,
                std::function<Place(double latitude, double longitude, const QString& name)> point, TileSource tiles,
                QWidget* parent = nullptr);

    const Place& place() const { return place_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_list();
    void choose_row(int row);
    void go_to_typed();
    void moved_on_map(double latitude, double longitude);
    void save_place();
    void rename_place();
    void remove_place();
    void show_place(const Place& place, bool move_map);
    void say(const QString& text);
    const SavedPlace* selected_saved() const;

    Place place_;
    std::vector<Place> choices_;
    SavedPlaces& saved_;
    std::function<Place(double, double, const QString&)> point_;
    QListWidget* list_ = nullptr;
    QLineEdit* typed_ = nullptr;
    QLabel* chosen_ = nullptr;
    QLabel* message_ = nullptr;
    ReliefView* map_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::vector<ReliefMark> marks_;
};

}  // namespace solmira
