// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Scarica il terreno…": the tiles a place's horizon needs, fetched when the user confirms, with
// the bytes, tiles, speed and time left shown and a cancel that works at any moment.

#include "terrain/download/tile_download.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace solmira {

// The tiles within the horizon's reach of the point that are neither in the folder nor known to
// be open sea.
std::vector<TileCorner> missing_tiles(double latitude, double longitude, const QString& terrain_folder);

// "12,3 MB"
QString megabytes_text(qint64 bytes);

class TerrainFetchDialog : public QDialog {
    Q_OBJECT
public:
    TerrainFetchDialog(const QString& place, std::vector<TileCorner> tiles, const QString& terrain_folder,
                       QWidget* parent = nullptr);
    ~TerrainFetchDialog() override;

    const QString& outcome() const { return outcome_; }  // what the last transfer did, as shown

signals:
    // Tiles were added to the folder: a horizon can be computed again.
    void tiles_added();

private:
    void fetch();
    void show_progress(qint64 bytes, qint64 total, qint64 all_bytes, int tiles_done, int tiles_total);
    void done_fetching();
    void reject() override;

    std::vector<TileCorner> tiles_;
    QString folder_;
    QLabel* text_ = nullptr;
    QLabel* state_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* fetch_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::unique_ptr<TileDownload> download_;
    QElapsedTimer clock_;
    QString outcome_;
};

}  // namespace solmira
