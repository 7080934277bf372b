// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/source/horizon_source.h"

#include "almanac/almanac_text.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "terrain/horizon_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <numbers>
#include <thread>

namespace solmira {
namespace {

constexpr qint64 kSmallTileBytes = 1201LL * 1201 * 2;
constexpr qint64 kLargeTileBytes = 3601LL * 3601 * 2;
// Tiles the worker keeps between comuni: a comune needs at most six (two rows of three at
// Italy's latitudes), and neighbouring comuni mostly the same ones.
constexpr std::size_t kMostHeldTiles = 9;

QString stamp_of(const QFileInfo& file)
{
    return QStringLiteral("%1|%2|%3")
        .arg(file.fileName())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

QString not_a_tile(const QString& name, const QString& why)
{
    return QString::fromUtf8("Il file \"%1\" non è una tessera del terreno SRTM: %2").arg(name, why);
}

// Why an entry named like a tile is not a file that can be read as one.
QString not_a_file(const QFileInfo& entry)
{
    if (entry.isSymLink() && !entry.exists())
        return QString::fromUtf8(
                   "Il collegamento \"%1\" non è una tessera del terreno SRTM: porta a \"%2\", che non "
                   "esiste")
            .arg(entry.fileName(), QDir::toNativeSeparators(entry.symLinkTarget()));
    if (entry.isDir())
        return QString::fromUtf8("La cartella \"%1\" non è una tessera del terreno SRTM: una tessera è un file")
            .arg(entry.fileName());
    return QString::fromUtf8(
               "\"%1\" non è una tessera del terreno SRTM: non è un file ordinario ma una pipe, un "
               "socket o un dispositivo")
        .arg(entry.fileName());
}

// Around the area a comune's horizon needs, the part of a tile read takes this much more, so
// that the comuni nearby find it read already.
constexpr double kHeldMarginDeg = 0.15;
// A tile of 1 arc-second has nine times the bytes a degree: a narrower margin, so that reading it
// from the disk stays within a horizon's time.
constexpr double kHeldMarginFineDeg = 0.05;

bool contains(const TileArea& outer, const TileArea& inner)
{
    return outer.south <= inner.south && outer.north >= inner.north && outer.west <= inner.west &&
           outer.east >= inner.east;
}

TileArea grown(const TileArea& a, double by) { return {a.south - by, a.north + by, a.west - by, a.east + by}; }

TileArea joined(const TileArea& a, const TileArea& b)
{
    return {std::min(a.south, b.south), std::max(a.north, b.north), std::min(a.west, b.west), std::max(a.east, b.east)};
}

}  // namespace

QString horizon_source_text(HorizonOrigin origin, const Horizon* horizon, bool commune)
{
    const std::string text = solmira::horizon_source_text(origin == HorizonOrigin::flat ? nullptr : horizon,
                                                          origin == HorizonOrigin::user_tiles, commune);
    return QString::fromStdString(text);
}

QString user_terrain_folder(bool make)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) return {};
#ifdef _WIN32
    // Windows names a folder whatever the case of its letters: the program's is the one its
    // settings made, "Solmira", and that is how the user is shown it.
    const QFileInfo program_folder(base);
    if (program_folder.fileName().compare(QStringLiteral("solmira"), Qt::CaseInsensitive) == 0)
        base = QDir(program_folder.path()).filePath(QStringLiteral("Solmira"));
#endif
    const QString folder = QDir(base).filePath(QStringLiteral("Terreno"));
    if (make) QDir().mkpath(folder);
    return folder;
}

int tile_side_of(const QString& path)
{
    QFile file(path);
    qint64 bytes = file.size();
    if (gzip_tile_name(program_text(path))) {
        // The trailer's last four bytes: the inflated length, little-endian, modulo 2^32.
        unsigned char trailer[4] = {};
        if (!file.open(QIODevice::ReadOnly) || file.size() < 18 || !file.seek(file.size() - 4) ||
            file.read(reinterpret_cast<char*>(trailer), 4) != 4)
            return 0;
        bytes = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | static_cast<qint64>(trailer[3]) << 24;
    }
    return bytes == kSmallTileBytes ? 1201 : bytes == kLargeTileBytes ? 3601 : 0;
}

HgtTile read_tile_file(const std::string& path, const TileArea& area)
{
    QFile file(qt_text(path));
    const auto unreadable = [&] {
        throw Failure(kFailureFileAccess,
                      "Il file \"" + program_text(QFileInfo(file).fileName()) + "\" non si può leggere");
    };
    if (!file.open(QIODevice::ReadOnly)) unreadable();
    if (gzip_tile_name(path)) {
        // A few MB at most: read whole, then inflated as far as the area needs.
        const QByteArray compressed = file.readAll();
        if (compressed.size() != file.size()) unreadable();
        return HgtTile::from_gzip(path, {compressed.constData(), static_cast<std::size_t>(compressed.size())}, area);
    }
    return HgtTile::from_file(
        path, static_cast<std::uint64_t>(file.size()),
        [&](std::uint64_t offset, std::size_t size, char* out) {
            if (!file.seek(static_cast<qint64>(offset)) ||
                file.read(out, static_cast<qint64>(size)) != static_cast<qint64>(size))
                unreadable();
        },
        area);
}

struct HorizonSource::Held {
    std::mutex mutex;
    TileSet tiles;
    std::vector<QString> stamps;  // of the files tiles holds
    std::vector<TileArea> areas;  // of each file, the part read
};

HorizonSource::HorizonSource(ResourceSource& embedded, HorizonSourceOptions options, QObject* parent)
    : QObject(parent), resources_(embedded), options_(std::move(options)), held_(std::make_shared<Held>())
{
    // One worker: the comuni asked for are computed in turn, and the tiles read are shared.
    pool_.setMaxThreadCount(1);
}

HorizonSource::~HorizonSource()
{
    // A computation under way posts its answer to this object: it ends before the object does.
    pool_.clear();
    pool_.waitForDone();
}

const std::map<int, Horizon>& HorizonSource::embedded_horizons()
{
    if (!embedded_) {
        embedded_.emplace();
        try {
            // Read in place and decoded once, on the first place asked for.
            for (StoredHorizon& s : decode_horizons(resources_.fetch("orizzonti", "stringa"))) {
                // Made from the program's own tiles, of 3 arc-seconds.
                s.horizon.arc_seconds = 3;
                if (s.point)
                    embedded_points_.emplace(*s.point, std::move(s.horizon));
                else
                    embedded_->emplace(s.record, std::move(s.horizon));
            }
        } catch (const Failure& f) {
            // A program built without the horizons computes them all from the user's tiles.
            embedded_->clear();
            embedded_points_.clear();
            embedded_failure_ = f.description();
        }
    }
    return *embedded_;
}

void HorizonSource::refuse(const QString& stamp, const QString& message, QStringList& refused)
{
    if (refused_.contains(stamp)) return;
    refused_.insert(stamp);
    refused.append(message);
}

std::vector<HorizonSource::UserTile> HorizonSource::scan_folder(QStringList& refused)
{
    if (folder_.isEmpty()) {
        folder_ = options_.folder.isEmpty() ? user_terrain_folder(true) : options_.folder;
        if (!folder_.isEmpty()) QDir().mkpath(folder_);
    }
    std::vector<UserTile> tiles;
    if (folder_.isEmpty()) return tiles;
    // Hidden files (a desktop's own) are not the user's. Folders, links to nothing and special
    // files are listed too: one named like a tile is meant as one, and is told why it is not.
    const QFileInfoList files =
        QDir(folder_).entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString stamp = stamp_of(file);
        if (unusable_.contains(stamp)) continue;
        const std::string path = program_text(QDir::toNativeSeparators(file.absoluteFilePath()));
        TileCorner corner;
        const std::string name = program_text(file.fileName());
        const bool compressed = gzip_tile_name(name);
        try {
            corner = compressed ? hgt_tile_corner(name.substr(0, name.size() - 3)) : hgt_tile_corner(name);
        } catch (const Failure& f) {
            if (file.isFile())
                refuse(stamp,
                       compressed ? not_a_tile(file.fileName(), QString::fromUtf8("il nome deve essere quello "
                                                                                  "dell'angolo sud-ovest, come "
                                                                                  "N46E008.hgt.gz"))
                                  : qt_text(f.description()),
                       refused);
            continue;
        }
        if (!file.isFile()) {
            // Never opened: a FIFO would hold the reading up for good.
            refuse(stamp, not_a_file(file), refused);
            continue;
        }
        // A compressed tile's length shows only when it is inflated, as it is read.
        if (!compressed && file.size() != kSmallTileBytes && file.size() != kLargeTileBytes) {
            refuse(
                stamp,
                not_a_tile(file.fileName(), QStringLiteral("ha %1 byte invece di %2 (1201 x 1201 punti) o %3 (3601 x "
                                                           "3601 punti)")
                                                .arg(file.size())
                                                .arg(kSmallTileBytes)
                                                .arg(kLargeTileBytes)),
                refused);
            continue;
        }
        const int side = tile_side_of(file.absoluteFilePath());
        const auto same =
            std::find_if(tiles.begin(), tiles.end(), [&](const UserTile& t) { return t.corner == corner; });
        const auto base_name = [](const std::string& p) { return qt_text(p.substr(p.find_last_of("/\\") + 1)); };
        const auto same_tile = [&](const QString& left_out, const QString& used) {
            return QString::fromUtf8("Il file \"%1\" è la stessa tessera di \"%2\": si usa solo quest'ultimo")
                .arg(left_out, used);
        };
        if (same != tiles.end()) {
            // Of two files of one square the finer counts, else the first by name.
            if (side > same->side) {
                refuse(same->stamp, same_tile(base_name(same->path), file.fileName()), refused);
                *same = {path, corner, stamp, false, side};
            } else {
                refuse(stamp, same_tile(file.fileName(), base_name(same->path)), refused);
            }
            continue;
        }
        tiles.push_back({path, corner, stamp, false, side});
    }
    return tiles;
}

const std::vector<HorizonSource::UserTile>& HorizonSource::program_tiles()
{
    if (!program_tiles_) {
        program_tiles_.emplace();
        if (!options_.program_tiles.isEmpty()) {
            const QFileInfoList files = QDir(options_.program_tiles).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& file : files) {
                const std::string name = program_text(file.fileName());
                if (!gzip_tile_name(name)) continue;
                try {
                    const TileCorner corner = hgt_tile_corner(name.substr(0, name.size() - 3));
                    program_tiles_->push_back({program_text(file.filePath()), corner,
                                               QStringLiteral("program|") + file.fileName(), true,
                                               tile_side_of(file.filePath())});
                } catch (const Failure&) {
                    // Not a tile's name: the build put something else there.
                }
            }
        }
    }
    return *program_tiles_;
}

bool HorizonSource::user_has_finer(double latitude, double longitude, int arc_seconds)
{
    // A finer tile of the user's within the horizon's reach was put there to be used, as it is
    // for any point the program computes. A folder not made yet holds none, and is not made
    // for the question.
    const QString where = !folder_.isEmpty()          ? folder_
                          : options_.folder.isEmpty() ? user_terrain_folder(false)
                                                      : options_.folder;
    if (where.isEmpty() || !QFileInfo(where).isDir()) return false;
    QStringList refused;
    const std::vector<UserTile> tiles = scan_folder(refused);
    if (!refused.isEmpty()) emit files_refused(refused);
    const TileArea area = horizon_area(latitude, longitude, options_.settings);
    return std::any_of(tiles.begin(), tiles.end(), [&](const UserTile& t) {
        return t.side > 1 && 3600 / (t.side - 1) < arc_seconds && overlaps(t.corner, area);
    });
}

std::optional<HorizonAnswer> HorizonSource::request(int row, double latitude, double longitude)
{
    const auto found = embedded_horizons().find(row + 1);
    if (found != embedded_->end() && found->second.kind != HorizonKind::none &&
        !user_has_finer(latitude, longitude, found->second.arc_seconds))
        return HorizonAnswer{HorizonOrigin::embedded, found->second,
                             horizon_source_text(HorizonOrigin::embedded, &found->second)};
    return computed(row, latitude, longitude);
}

std::optional<HorizonAnswer> HorizonSource::computed(int row, double latitude, double longitude)
{
    // The folder is looked at every time, so that tiles added while the program runs count.
    QStringList refused;
    std::vector<UserTile> tiles = scan_folder(refused);
    QStringList stamps;
    for (const UserTile& t : tiles) stamps.append(t.stamp);
    const QString signature = stamps.join(QLatin1Char('/'));
    // The program's tiles where the user has none of that corner as fine: the user's may be
    // finer, or mended, and were put there to be used; a coarser one gives way.
    for (const UserTile& t : program_tiles()) {
        const auto same =
            std::find_if(tiles.begin(), tiles.end(), [&](const UserTile& u) { return u.corner == t.corner; });
        if (same == tiles.end())
            tiles.push_back(t);
        else if (t.side > same->side)
            *same = t;
    }
    for (const UserTile& t : tiles)
        if (t.program) stamps.append(t.stamp);
    if (signature != signature_) {
        known_.clear();
        signature_ = signature;
    }
    if (!refused.isEmpty()) emit files_refused(refused);

    if (const auto known = known_.find(row); known != known_.end()) return known->second;
    if (pending_.contains(row)) return std::nullopt;

    const bool commune = row >= 0;  // else a point that is not a comune's own
    const HorizonAnswer flat{HorizonOrigin::flat, std::nullopt,
                             horizon_source_text(HorizonOrigin::flat, nullptr, commune)};
    const bool home = std::any_of(tiles.begin(), tiles.end(), [&](const UserTile& t) {
        return overlaps(t.corner, TileArea{latitude, latitude, longitude, longitude});
    });
    if (!home || !std::isfinite(latitude) || !std::isfinite(longitude)) {
        known_[row] = flat;
        return flat;
    }

    // The tiles within the horizon's distance of the point.
    const HorizonSettings settings = options_.settings;
    const TileArea area = horizon_area(latitude, longitude, settings);
    std::vector<UserTile> needed;
    for (const UserTile& t : tiles)
        if (overlaps(t.corner, area)) needed.push_back(t);

    pending_.insert(row);
    pool_.start([this, held = held_, needed, folder_stamps = stamps, read = options_.read_tile, settings, area, row,
                 signature, latitude, longitude, flat, commune] {
        HorizonAnswer answer = flat;
        QStringList refused_here, refused_stamps;
        try {
            const std::lock_guard<std::mutex> lock(held->mutex);
            // Tiles no longer in the folder as they were read are forgotten, and so are all
            // when they would be too many.
            std::size_t missing = 0;
            for (const UserTile& t : needed)
                if (std::find(held->stamps.begin(), held->stamps.end(), t.stamp) == held->stamps.end()) ++missing;
            const bool stale = std::any_of(held->stamps.begin(), held->stamps.end(),
                                           [&](const QString& s) { return !folder_stamps.contains(s); });
            if (stale || held->stamps.size() + missing > kMostHeldTiles) {
                held->tiles = TileSet();
                held->stamps.clear();
                held->areas.clear();
            }
            // Only the part of a tile the horizon looks at is read, with room for the comuni
            // around; a part held that falls short is read again, grown to both. The tiles are
            // read side by side, each in a thread of its own.
            struct Job {
                const UserTile* file;
                TileArea part;
                std::optional<HgtTile> tile;
                QString refusal;
            };
            std::vector<Job> jobs;
            for (const UserTile& t : needed) {
                const auto at = std::find(held->stamps.begin(), held->stamps.end(), t.stamp);
                const std::size_t k = static_cast<std::size_t>(at - held->stamps.begin());
                if (at != held->stamps.end() && contains(held->areas[k], area)) continue;
                TileArea part = grown(area, t.side == 3601 ? kHeldMarginFineDeg : kHeldMarginDeg);
                if (at != held->stamps.end()) part = joined(held->areas[k], part);
                jobs.push_back({&t, part, std::nullopt, {}});
            }
            const auto run = [&read](Job& job) {
                try {
                    job.tile =
                        job.file->program ? read_tile_file(job.file->path, job.part) : read(job.file->path, job.part);
                } catch (const Failure& f) {
                    job.refusal = qt_text(f.description());
                } catch (const std::exception&) {
                    job.refusal = QString::fromUtf8("Il file \"%1\" non si può leggere")
                                      .arg(qt_text(job.file->path.substr(job.file->path.find_last_of("/\\") + 1)));
                }
            };
            std::vector<std::future<void>> others;
            for (std::size_t j = 1; j < jobs.size(); ++j)
                others.push_back(std::async(std::launch::async, run, std::ref(jobs[j])));
            if (!jobs.empty()) run(jobs.front());
            for (std::future<void>& f : others) f.get();
            for (Job& job : jobs) {
                if (!job.tile) {
                    refused_here.append(job.refusal);
                    refused_stamps.append(job.file->stamp);
                    continue;
                }
                held->tiles.add(std::move(*job.tile));
                const auto at = std::find(held->stamps.begin(), held->stamps.end(), job.file->stamp);
                if (at == held->stamps.end()) {
                    held->stamps.push_back(job.file->stamp);
                    held->areas.push_back(job.part);
                } else {
                    held->areas[static_cast<std::size_t>(at - held->stamps.begin())] = job.part;
                }
            }
            // The directions side by side as well, on the cores there are (a few at most).
            HorizonSettings working = settings;
            working.threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
            Horizon h = compute_horizon(held->tiles, latitude, longitude, working);
            const bool users = std::any_of(needed.begin(), needed.end(), [](const UserTile& t) { return !t.program; });
            if (h.kind != HorizonKind::none) {
                answer.origin = users ? HorizonOrigin::user_tiles : HorizonOrigin::program_tiles;
                answer.source = horizon_source_text(answer.origin, &h);
                answer.horizon = std::move(h);
            } else if (h.directions() > 0) {
                // The point is covered, the land around it not far enough.
                answer.source =
                    QString::fromStdString(horizon_too_short_text(h, settings.min_covered_m, users, commune));
            }
        } catch (...) {
            // Whatever went wrong, the comune keeps a flat horizon and the program goes on.
            answer = flat;
        }
        QMetaObject::invokeMethod(
            this,
            [this, row, signature, answer, refused_here, refused_stamps] {
                finish(row, signature, answer, refused_here, refused_stamps);
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

std::optional<HorizonAnswer> HorizonSource::request_locality(int key, double latitude, double longitude)
{
    embedded_horizons();
    const std::optional<StoredPoint> point = stored_point(latitude, longitude);
    const auto found = point ? embedded_points_.find(*point) : embedded_points_.end();
    if (found == embedded_points_.end() || user_has_finer(latitude, longitude, found->second.arc_seconds))
        return computed(key, latitude, longitude);
    return HorizonAnswer{HorizonOrigin::embedded, found->second,
                         horizon_source_text(HorizonOrigin::embedded, &found->second)};
}

void HorizonSource::finish(int row, const QString& signature, HorizonAnswer answer, const QStringList& refused,
                           const QStringList& refused_stamps)
{
    pending_.remove(row);
    QStringList messages;
    for (qsizetype i = 0; i < refused.size(); ++i) {
        unusable_.insert(refused_stamps[i]);
        refuse(refused_stamps[i], refused[i], messages);
    }
    // The files that would not read never counted: the answers known stand without them.
    QStringList usable = signature.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& stamp : refused_stamps) usable.removeAll(stamp);
    const QString kept = usable.join(QLatin1Char('/'));
    if (signature == signature_) signature_ = kept;
    // An answer for the folder as it no longer is is shown, not kept.
    if (kept == signature_) known_[row] = answer;
    if (!messages.isEmpty()) emit files_refused(messages);
    emit horizon_ready(row, answer);
}

}  // namespace solmira
