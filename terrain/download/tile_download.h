// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fetching the elevation tiles a place needs from a public mirror of NASA's void-filled SRTM, one
// gzip-compressed HGT file per 1-degree tile, only when the user asks for it. Each file is checked
// whole before it counts; it is made in a folder of its own and moved into the user's tile folder
// whole or not at all, so that the folder's scan never sees a partial file.

#include "terrain/hgt_tile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace solmira {

// The folder above the latitude bands, as built in; SOLMIRA_TERRAIN_ADDRESS in the environment
// replaces it for a run (a mirror, a proxy, the tests).
QString terrain_address();
// ADDRESS/N46/N46E008.hgt.gz
QUrl tile_address(const QString& address, TileCorner corner);

// The tiles a horizon's rays of reach_km from the point can cross, nearest first.
std::vector<TileCorner> tiles_around(double latitude, double longitude, double reach_km);

// The heights a real tile of Italy's surroundings may hold; anything else is a damaged file.
inline constexpr int kLowestHeight = -500;
inline constexpr int kHighestHeight = 4900;
// A tile's size once inflated: 1201 or 3601 posts a side, two bytes a post.
inline constexpr std::int64_t kTileBytes3 = 1201LL * 1201 * 2;
inline constexpr std::int64_t kTileBytes1 = 3601LL * 3601 * 2;

// The tile inside a downloaded gzip file, checked: the gzip stream intact (its length and CRC),
// a name inside it, if any, that of the tile asked for, exactly 1201² or 3601² posts, every
// height within kLowestHeight..kHighestHeight or a void. Throws a Failure that says what is wrong.
std::string checked_tile(TileCorner corner, std::string_view gzip_bytes);

// The user's words for a transfer that went wrong.
QString network_failure_text(QNetworkReply::NetworkError error, int http_status, const QString& http_reason,
                             const QUrl& url);

// The work folder beside a tile folder: on the same volume, so that a checked tile is moved in
// whole with a rename.
QString work_folder_beside(const QString& terrain_folder);

struct TileDownloadOptions {
    QString address;         // empty: terrain_address()
    QString terrain_folder;  // where checked tiles go
    QString work_folder;     // where files are made; on the same volume as terrain_folder
    int stall_seconds = 30;  // no byte for this long ends the transfer
};

class TileDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome { saved, present, sea, failed, cancelled };
    struct TileResult {
        TileCorner corner;
        Outcome outcome = Outcome::failed;
        QString message;  // for a failure, why
    };

    TileDownload(std::vector<TileCorner> tiles, TileDownloadOptions options, QObject* parent = nullptr);
    ~TileDownload() override;

    // The tiles in turn; finished follows, also when nothing needs fetching.
    void start();
    // Stops at once; what was fetched of the current tile stays in the work folder, to be resumed.
    void cancel();

    const std::vector<TileResult>& results() const { return results_; }
    bool succeeded() const;

    // The tiles known to be open sea (the mirror has none), as the work folder remembers them.
    static std::set<std::string> known_sea(const QString& work_folder);

signals:
    // bytes of the current tile so far and its size (-1 while unknown); tiles done so far.
    void progress(qint64 bytes, qint64 total, qint64 bytes_all_tiles, int tiles_done, int tiles_total);
    void tile_done(const solmira::TileDownload::TileResult& result);
    void finished();

private:
    void next();
    void request_current();
    void on_data();
    void on_finished();
    void on_stalled();
    void settle(Outcome outcome, const QString& message = {});
    void fail(const QString& message);
    QString part_path() const;
    void remember_sea(TileCorner corner) const;

    std::vector<TileCorner> tiles_;
    TileDownloadOptions options_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    QFile part_;
    QTimer stall_;
    std::size_t index_ = 0;
    qint64 resumed_from_ = 0;  // bytes already in the part file when the request went out
    qint64 received_ = 0;      // of this tile, resumed bytes included
    qint64 all_received_ = 0;  // of the tiles before this one
    bool restarted_ = false;   // the part file was refused once and started again
    bool stalled_ = false;
    bool cancelled_ = false;
    bool write_failed_ = false;
    QString write_error_;
    std::vector<TileResult> results_;
};

}  // namespace solmira
