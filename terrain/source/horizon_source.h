// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a comune's horizon comes from: the horizons embedded in the program, else one computed
// from the elevation tiles at hand, the user's own and those the program carries (in a worker
// thread, kept for the session), else none, and the line that tells the user which.

#include "data/loader.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solmira {

enum class HorizonOrigin {
    embedded,       // computed when the program was built, from the tiles it was built with
    user_tiles,     // computed now, from the tiles in the user's folder among others
    program_tiles,  // computed now from the tiles the program carries
    flat,           // no terrain the data support
};

struct HorizonAnswer {
    HorizonOrigin origin = HorizonOrigin::flat;
    std::optional<Horizon> horizon;  // a terrain or partial horizon; none when flat
    QString source;                  // where it came from, as the user reads it
};

// The line for a horizon of that origin; for a partial one it names the directions the data do
// not reach to the full distance and how far they go there.
QString horizon_source_text(HorizonOrigin origin, const Horizon* horizon = nullptr, bool commune = true);

// The folder of the user's own tiles: "Terreno" in the user's data location, made when asked to.
QString user_terrain_folder(bool make = false);

// The posts on a side of the tile in a file (1201 or 3601) by its size, or for one compressed
// with gzip by the length its trailer gives; 0 for neither.
int tile_side_of(const QString& path);

// Reads a tile, or the part of it the area needs, through Qt's files, whose paths (UTF-8 here)
// name any file on every system; a name ending in ".gz" is a tile compressed with gzip.
HgtTile read_tile_file(const std::string& path, const TileArea& area = {});

// Where the program's own tiles are embedded: N46E008.hgt.gz and the like, whichever it was built
// with (none in a program built without them).
inline constexpr const char* kProgramTilesFolder = ":/terreno";

struct HorizonSourceOptions {
    QString folder;  // of the user's tiles; empty for user_terrain_folder()
    // Of the tiles the program carries, compressed; where the user has a tile of the same
    // corner, the user's counts. Empty for none.
    QString program_tiles = QString::fromLatin1(kProgramTilesFolder);
    std::function<HgtTile(const std::string& path, const TileArea& area)> read_tile = &read_tile_file;
    HorizonSettings settings = HorizonSettings::runtime();
};

class HorizonSource : public QObject {
    Q_OBJECT
public:
    // embedded: where ORIZZONTI is fetched from, on the first request and not before.
    explicit HorizonSource(ResourceSource& embedded, HorizonSourceOptions options = {}, QObject* parent = nullptr);
    ~HorizonSource() override;

    // The horizon of the comune of list row row (catalogue record row + 1) at the point.
    // Answered at once when it is embedded (unless the user's tiles around it are finer than
    // those it was made from), already known or flat; else it is computed in a worker thread,
    // nullopt is returned and horizon_ready follows.
    std::optional<HorizonAnswer> request(int row, double latitude, double longitude);
    // The horizon of a locality at its own point, asked for under key: the one embedded for that
    // point, at once, unless the user's tiles around it are finer than those it was made from;
    // else as request(key, latitude, longitude).
    std::optional<HorizonAnswer> request_locality(int key, double latitude, double longitude);

    const QString& folder() const { return folder_; }
    // Why the embedded horizons would not read, once a request has looked for them; "" when they did.
    const std::string& embedded_failure() const { return embedded_failure_; }

signals:
    void horizon_ready(int row, const solmira::HorizonAnswer& answer);
    // Files of the user's folder left out, each named once with why.
    void files_refused(const QStringList& messages);

private:
    struct UserTile {
        std::string path;
        TileCorner corner;
        QString stamp;         // name, size and time: a file replaced or fixed is looked at again
        bool program = false;  // one of the program's own tiles
        int side = 0;          // posts on a side, 0 where a compressed file's trailer names none
    };
    struct Held;  // the tiles the worker has read, shared with it

    const std::map<int, Horizon>& embedded_horizons();
    // Whether a tile of the user's within the horizon's reach of the point is finer than
    // arc_seconds.
    bool user_has_finer(double latitude, double longitude, int arc_seconds);
    // From the tiles, under key; rows below -1 are points that are not a comune's own.
    std::optional<HorizonAnswer> computed(int key, double latitude, double longitude);
    std::vector<UserTile> scan_folder(QStringList& refused);
    const std::vector<UserTile>& program_tiles();
    void finish(int row, const QString& signature, HorizonAnswer answer, const QStringList& refused,
                const QStringList& refused_stamps);
    void refuse(const QString& stamp, const QString& message, QStringList& refused);

    ResourceSource& resources_;
    HorizonSourceOptions options_;
    QString folder_;
    std::optional<std::map<int, Horizon>> embedded_;  // by catalogue record
    std::map<StoredPoint, Horizon> embedded_points_;  // the localities', by their points
    std::string embedded_failure_;
    std::optional<std::vector<UserTile>> program_tiles_;
    std::map<int, HorizonAnswer> known_;  // by row, for the folder as signature_ says
    QString signature_;                   // of the usable tiles, when known_ was filled
    QSet<int> pending_;
    QSet<QString> refused_;   // stamps of the files already named
    QSet<QString> unusable_;  // stamps of the files that would not read as tiles
    std::shared_ptr<Held> held_;
    QThreadPool pool_;
};

}  // namespace solmira
