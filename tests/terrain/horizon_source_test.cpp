// SPDX-License-Identifier: GPL-3.0-or-later
// Where a comune's horizon comes from: the embedded horizons, the user's own tiles (read and
// computed off the caller's thread, each refused file named once), or none; and the line that
// tells the user which.

#include "terrain/source/horizon_source.h"
#include "catalogue/qt_resources.h"
#include "data/loader.h"
#include "data/place.h"
#include "gzip_bytes.h"
#include "terrain/source/place_horizon.h"
#include "terrain_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(solmira::HorizonAnswer)

namespace {

using namespace solmira;

// The catalogue's rows and places, as the window has them.
struct Catalogue : EntrySink {
    QStringList entries;
    std::unique_ptr<Module1> module = std::make_unique<Module1>();
    Catalogue()
    {
        QtResources resources;
        load_catalogue(*module, *this, resources);
    }
    void append_entry(std::string_view text) override
    {
        entries.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    int row(const QString& entry) const { return static_cast<int>(entries.indexOf(entry)); }
    const DatiPaese& place(int row) const { return module->tab_paesi[row + 1]; }
};

const Catalogue& catalogue()
{
    static const Catalogue c;
    return c;
}

// The embedded resources, naming each one fetched.
struct CountingResources : ResourceSource {
    QtResources embedded;
    QStringList fetched;
    std::string_view fetch(std::string_view name, std::string_view type) override
    {
        fetched.append(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        return embedded.fetch(name, type);
    }
};

// A horizon of 360 directions that reach the full 40 km but where reach gives less.
Horizon horizon_with(HorizonKind kind, const std::map<int, float>& reach)
{
    Horizon h;
    h.kind = kind;
    h.max_distance_m = 40000;
    h.altitude_deg.assign(360, 1.0f);
    h.reach_m.assign(360, 40000.0f);
    for (const auto& [direction, metres] : reach) h.reach_m[static_cast<std::size_t>(direction)] = metres;
    return h;
}

std::map<int, float> run(int first, int last, float from_m, float to_m)
{
    std::map<int, float> out;
    for (int i = first; i <= last; ++i)
        out[(i + 360) % 360] =
            last == first ? from_m
                          : from_m + (to_m - from_m) * static_cast<float>(i - first) / static_cast<float>(last - first);
    return out;
}

std::map<int, float> joined(std::map<int, float> a, const std::map<int, float>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Roma's tile: flat ground at 100 m with a ridge of 1100 m along rows 184 to 190, about 5 km
// south of the comune, the whole width of the tile.
constexpr int kRidgeFirstRow = 184;
std::string ridge_tile()
{
    return testing::tile_bytes([](int row, int) { return row >= kRidgeFirstRow && row <= 190 ? 1100 : 100; });
}

void write_file(const QString& path, const std::string& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Reads tiles as the program does, counting the reads of each file.
struct CountingReader {
    std::shared_ptr<QMutex> mutex = std::make_shared<QMutex>();
    std::shared_ptr<std::map<QString, int>> reads = std::make_shared<std::map<QString, int>>();
    std::function<HgtTile(const std::string&, const TileArea&)> reader() const
    {
        return [mutex = mutex, reads = reads](const std::string& path, const TileArea& area) {
            {
                const QMutexLocker lock(mutex.get());
                ++(*reads)[QFileInfo(QString::fromStdString(path)).fileName()];
            }
            return read_tile_file(path, area);
        };
    }
    int of(const QString& name) const
    {
        const QMutexLocker lock(mutex.get());
        const auto it = reads->find(name);
        return it == reads->end() ? 0 : it->second;
    }
};

// Bad files beside Roma's good tile, and the reason each one's message gives.
struct BadFile {
    QString name;
    std::string bytes;
    QString why;
};
const std::vector<BadFile>& bad_files()
{
    static const std::vector<BadFile> files = [] {
        std::string all_void(static_cast<std::size_t>(testing::kSide) * testing::kSide * 2, '\0');
        for (std::size_t i = 0; i < all_void.size(); i += 2) all_void[i] = '\x80';
        return std::vector<BadFile>{
            {QStringLiteral("N41E013.hgt"), std::string(1000, '\0'), QStringLiteral("ha 1000 byte invece di 2884802")},
            {QStringLiteral("LEGGIMI.txt"), "tessere SRTM\n",
             QStringLiteral("il nome deve essere quello dell'angolo sud-ovest")},
            {QStringLiteral("N41E011.hgt.zip"), "PK",
             QStringLiteral("il nome deve essere quello dell'angolo sud-ovest")},
            // Only reading it shows this one: the neighbour north of Roma, that its rays would use.
            {QStringLiteral("N42E012.hgt"), all_void, QStringLiteral("nessuna altezza misurata")},
        };
    }();
    return files;
}

// A folder with Roma's good tile and the bad files, and a source on it that counts its reads.
struct BadFolder {
    QTemporaryDir dir;
    CountingReader counter;
    QtResources resources;
    HorizonSource source;
    QSignalSpy refused;
    QSignalSpy ready;
    const int roma = catalogue().row(QStringLiteral("ROMA (RM)"));
    const DatiPaese place = catalogue().place(roma);

    BadFolder()
        : source(resources, options_for(dir, counter)),
          refused(&source, &HorizonSource::files_refused),
          ready(&source, &HorizonSource::horizon_ready)
    {
    }

    static HorizonSourceOptions options_for(QTemporaryDir& dir, const CountingReader& counter)
    {
        if (!dir.isValid()) qFatal("no temporary folder");
        write_file(dir.filePath(QStringLiteral("N41E012.hgt")), ridge_tile());
        for (const BadFile& b : bad_files()) write_file(dir.filePath(b.name), b.bytes);
        HorizonSourceOptions options;
        options.folder = dir.path();
        options.read_tile = counter.reader();
        return options;
    }

    // Roma's answer, computed off this thread; an empty answer when it does not come.
    HorizonAnswer first_answer()
    {
        if (source.request(roma, place.lat, place.long_) || !ready.wait(10000) || ready.count() != 1 ||
            ready.at(0).at(0).toInt() != roma) {
            QTest::qFail("Roma's answer did not come from the worker, once", __FILE__, __LINE__);
            return {};
        }
        return ready.at(0).at(1).value<HorizonAnswer>();
    }

    // Every file named so far.
    QStringList messages() const
    {
        QStringList all;
        for (const QList<QVariant>& s : refused) all += s.at(0).toStringList();
        return all;
    }
};

}  // namespace

class HorizonSourceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<HorizonAnswer>(); }

    void source_line_data()
    {
        QTest::addColumn<int>("origin");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("reach");  // direction -> metres where short of 40 km
        QTest::addColumn<QString>("line");
        const auto as_variant = [](const std::map<int, float>& m) {
            QVariantMap v;
            for (const auto& [k, metres] : m) v.insert(QString::number(k), metres);
            return QVariant(v);
        };
        const QString srtm = QStringLiteral("orizzonte dal modello del terreno (SRTM)");
        const QString partial = QString::fromUtf8(" – orizzonte parziale: i dati arrivano a meno di 40 km ");
        const QString higher = QString::fromUtf8("; lì l'orizzonte vero può essere più alto");
        const QString flat = QStringLiteral("orizzonte piatto: nessun dato del terreno per questo comune");
        const int embedded = static_cast<int>(HorizonOrigin::embedded),
                  user = static_cast<int>(HorizonOrigin::user_tiles);
        const int terrain = static_cast<int>(HorizonKind::terrain), part = static_cast<int>(HorizonKind::partial);

        QTest::newRow("embedded, full reach") << embedded << terrain << as_variant({}) << srtm;
        QTest::newRow("user's tiles, full reach")
            << user << terrain << as_variant({}) << srtm + QString::fromUtf8(" dai file dell'utente");
        QTest::newRow("flat") << static_cast<int>(HorizonOrigin::flat) << terrain << as_variant({}) << flat;
        QTest::newRow("a horizon the data do not support is flat, whatever its origin")
            << embedded << static_cast<int>(HorizonKind::none) << as_variant(run(0, 359, 3000, 3000)) << flat;
        QTest::newRow("one run, reaches rounded down to 100 m")
            << embedded << part << as_variant(run(170, 190, 6499.9f, 8000))
            << srtm + partial + QString::fromUtf8("verso 170°–190° (6,4–8,0 km)") + higher;
        QTest::newRow("a run across north is one run") << user << part << as_variant(run(-2, 2, 12000, 12000))
                                                       << srtm + QString::fromUtf8(" dai file dell'utente") + partial +
                                                              QString::fromUtf8("verso 358°–2° (12,0 km)") + higher;
        QTest::newRow("a run that starts at north")
            << embedded << part << as_variant(run(0, 3, 9000, 9300))
            << srtm + partial + QString::fromUtf8("verso 0°–3° (9,0–9,3 km)") + higher;
        QTest::newRow("three runs, one of a single direction")
            << embedded << part
            << as_variant(joined(joined(run(10, 10, 5000, 5000), run(90, 91, 7000, 7000)), run(200, 210, 39900, 20000)))
            << srtm + partial +
                   QString::fromUtf8("verso 10° (5,0 km), verso 90°–91° (7,0 km) e verso 200°–210° (20,0–39,9 km)") +
                   higher;
        QTest::newRow("every direction short")
            << embedded << part << as_variant(joined(run(0, 179, 5000, 5000), run(180, 359, 6000, 6000)))
            << srtm + partial + QString::fromUtf8("in ogni direzione (5,0–6,0 km)") + higher;
    }

    void source_line()
    {
        QFETCH(int, origin);
        QFETCH(int, kind);
        QFETCH(QVariant, reach);
        QFETCH(QString, line);
        std::map<int, float> short_reach;
        const QVariantMap m = reach.toMap();
        for (auto it = m.begin(); it != m.end(); ++it) short_reach[it.key().toInt()] = it.value().toFloat();
        const Horizon h = horizon_with(static_cast<HorizonKind>(kind), short_reach);
        QCOMPARE(horizon_source_text(static_cast<HorizonOrigin>(origin), &h), line);
    }

    // The embedded horizon where there is one; else flat with no tile of the user's, and the
    // user's folder made only when it is first looked at.
    void embedded_or_flat()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = user_terrain_folder();
        QVERIFY(folder.endsWith(QStringLiteral("/Terreno")));
        QDir(folder).removeRecursively();

        QtResources resources;
        HorizonSource source(resources);
        QVERIFY(!QFileInfo::exists(folder));

        const int borgo = catalogue().row(QStringLiteral("BORGOMEZZAVALLE (VB)"));
        QVERIFY(borgo >= 0);
        const std::optional<HorizonAnswer> valley =
            source.request(borgo, catalogue().place(borgo).lat, catalogue().place(borgo).long_);
        QVERIFY(valley);
        QCOMPARE(valley->origin, HorizonOrigin::embedded);
        QVERIFY(valley->horizon);
        // Its tile ends 6.4 km south of it: the southern directions are short.
        QCOMPARE(valley->horizon->kind, HorizonKind::partial);
        QVERIFY(!valley->horizon->complete(180));
        QVERIFY2(valley->source.startsWith(QString::fromUtf8("orizzonte dal modello del terreno SRTM, 90 m – orizzonte "
                                                             "parziale: i dati arrivano a meno di 40 km verso ")),
                 qPrintable(valley->source));
        QVERIFY(!QFileInfo::exists(folder));  // not needed for it

        const int roma = catalogue().row(QStringLiteral("ROMA (RM)"));
        const std::optional<HorizonAnswer> city =
            source.request(roma, catalogue().place(roma).lat, catalogue().place(roma).long_);
        QVERIFY(city);
        QCOMPARE(city->origin, HorizonOrigin::flat);
        QVERIFY(!city->horizon);
        QCOMPARE(city->source, QStringLiteral("orizzonte piatto: nessun dato del terreno per questo comune"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(source.folder(), folder);
    }

    // Each bad file of the folder named once, with why; the good tile not at all.
    void bad_files_named_once()
    {
        BadFolder f;
        f.first_answer();
        const QStringList messages = f.messages();
        QCOMPARE(messages.size(), static_cast<qsizetype>(bad_files().size()));
        for (const BadFile& b : bad_files()) {
            const QStringList naming = messages.filter(QStringLiteral("\"%1\"").arg(b.name));
            QCOMPARE(naming.size(), 1);
            QVERIFY2(naming.front().contains(b.why), qPrintable(naming.front()));
        }
        QVERIFY(messages.filter(QStringLiteral("N41E012.hgt")).isEmpty());
    }

    // The good tile among the bad files gives the ridge's horizon.
    void horizon_from_the_good_tile()
    {
        BadFolder f;
        const HorizonAnswer answer = f.first_answer();
        QCOMPARE(answer.origin, HorizonOrigin::user_tiles);
        QVERIFY(answer.horizon);
        const Horizon& h = *answer.horizon;
        QCOMPARE(h.ground_m, 100.0);
        // The ridge's near edge, worked out on the sphere: altitude of a crest 1000 m above the
        // ground at distance d along the azimuth, less the Earth's drop d^2 (1 - k) / 2R.
        // A quarter degree a direction, one ray each, at the direction itself.
        QCOMPARE(h.directions(), 1440);
        QCOMPARE(h.arc_seconds, 3);
        const double d_south = (f.place.lat - (42.0 - kRidgeFirstRow / 1200.0)) * testing::kMetresPerDegree;
        for (const double azimuth : {180.0, 135.0, 225.0, 200.25}) {
            const double d = d_south / std::cos((azimuth - 180.0) * std::numbers::pi / 180.0);
            const double rise = 1100.0 - 101.6 - d * d * (1 - 0.13) / (2 * kEarthRadiusM);
            const double expected = std::atan(rise / d) * 180.0 / std::numbers::pi;
            QVERIFY2(
                std::fabs(h.altitude_at(azimuth) - expected) < 0.02,
                qPrintable(
                    QStringLiteral("azimuth %1: %2, want %3").arg(azimuth).arg(h.altitude_at(azimuth)).arg(expected)));
        }
        // The refused neighbour to the north leaves those rays at the tile's edge, 12 km away.
        QCOMPARE(h.kind, HorizonKind::partial);
        QVERIFY(std::fabs(h.reach_m[0] - (42.0 - f.place.lat) * testing::kMetresPerDegree) < 5.0);
        QVERIFY(h.complete(720));  // south
        QVERIFY2(answer.source.startsWith(
                     QString::fromUtf8("orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente "
                                       "– orizzonte parziale: i dati arrivano a meno di 40 km verso ")),
                 qPrintable(answer.source));
    }

    // The answer kept for the session, and the tile read once for the comuni around.
    void answer_kept_tile_read_once()
    {
        BadFolder f;
        const HorizonAnswer answer = f.first_answer();
        QCOMPARE(f.counter.of(QStringLiteral("N41E012.hgt")), 1);

        // The same comune again: the answer kept, nothing read or named again.
        const std::optional<HorizonAnswer> again = f.source.request(f.roma, f.place.lat, f.place.long_);
        QVERIFY(again);
        QCOMPARE(again->source, answer.source);
        QCOMPARE(again->horizon->altitude_deg, answer.horizon->altitude_deg);
        // A neighbour: computed from the tile already read, the bad files not named again.
        const int ciampino = catalogue().row(QStringLiteral("CIAMPINO (RM)"));
        QVERIFY(!f.source.request(ciampino, catalogue().place(ciampino).lat, catalogue().place(ciampino).long_));
        QVERIFY(f.ready.wait(10000));
        QCOMPARE(f.ready.at(1).at(1).value<HorizonAnswer>().origin, HorizonOrigin::user_tiles);
        QCOMPARE(f.counter.of(QStringLiteral("N41E012.hgt")), 1);
        QCOMPARE(f.messages().size(), static_cast<qsizetype>(bad_files().size()));
    }

    // A tile replaced while the program runs is read again.
    void replaced_tile_read_again()
    {
        BadFolder f;
        f.first_answer();
        write_file(f.dir.filePath(QStringLiteral("N41E012.hgt")), testing::tile_bytes([](int, int) { return 300; }));
        {
            // Of another time, as a replaced file would be even within the clock's resolution.
            QFile replaced(f.dir.filePath(QStringLiteral("N41E012.hgt")));
            QVERIFY(replaced.open(QIODevice::ReadWrite));
            QVERIFY(replaced.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        QVERIFY(!f.source.request(f.roma, f.place.lat, f.place.long_));
        QVERIFY(f.ready.wait(10000));
        QCOMPARE(f.ready.at(1).at(1).value<HorizonAnswer>().horizon->ground_m, 300.0);
    }

    // Entries named like tiles that are no files to read: each named once with why, never opened,
    // the good tile beside them used; a folder of another name is the user's business.
    void entries_that_are_not_files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("N41E012.hgt")), ridge_tile());
        const QDir folder(dir.path());
        const struct {
            QString name;
            QString message;
        } named[] = {
            {QStringLiteral("N41E013.hgt"),
             QString::fromUtf8(
                 "La cartella \"N41E013.hgt\" non è una tessera del terreno SRTM: una tessera è un file")},
#ifdef Q_OS_UNIX
            {QStringLiteral("N42E012.hgt"),
             QString::fromUtf8("Il collegamento \"N42E012.hgt\" non è una tessera del terreno SRTM: porta a \"%1\", "
                               "che non esiste")
                 .arg(folder.filePath(QStringLiteral("scaricato/N42E012.hgt")))},
            {QStringLiteral("N41E011.hgt"),
             QString::fromUtf8("\"N41E011.hgt\" non è una tessera del terreno SRTM: non è un file ordinario ma una "
                               "pipe, un socket o un dispositivo")},
#endif
        };
        QVERIFY(folder.mkdir(QStringLiteral("N41E013.hgt")));
        QVERIFY(folder.mkdir(QStringLiteral("vecchi")));
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("scaricato/N42E012.hgt")),
                            folder.filePath(QStringLiteral("N42E012.hgt"))));
        // Opened, it would hold the worker up until a writer came.
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("N41E011.hgt"))).constData(), 0600), 0);
#endif
        QtResources resources;
        HorizonSourceOptions options;
        options.folder = dir.path();
        HorizonSource source(resources, options);
        QSignalSpy refused(&source, &HorizonSource::files_refused);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        const int roma = catalogue().row(QStringLiteral("ROMA (RM)"));
        const DatiPaese place = catalogue().place(roma);
        for (int time = 0; time < 2; ++time) {
            if (!source.request(roma, place.lat, place.long_)) QVERIFY(ready.wait(10000));
        }
        QStringList messages;
        for (const QList<QVariant>& s : refused) messages += s.at(0).toStringList();
        QStringList wanted;
        for (const auto& n : named) wanted.append(n.message);
        messages.sort();
        wanted.sort();
        QCOMPARE(messages, wanted);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(1).value<HorizonAnswer>().origin, HorizonOrigin::user_tiles);
    }

    // A comune on the user's tile but too near its edge, with nothing beyond: flat, and why.
    void too_little_around_is_flat()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("N41E012.hgt")), ridge_tile());
        QtResources resources;
        HorizonSourceOptions options;
        options.folder = dir.path();
        HorizonSource source(resources, options);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        // 2.2 km south of the tile's north edge: a ray reaches 2.2 km / cos(azimuth), less than 5 km
        // within 63.6° of north, from 296.5° to 63.5° a quarter degree a direction, named whole.
        QVERIFY(!source.request(100000, 41.98, 12.5));
        QVERIFY(ready.wait(10000));
        const HorizonAnswer answer = ready.at(0).at(1).value<HorizonAnswer>();
        QCOMPARE(answer.origin, HorizonOrigin::flat);
        QVERIFY(!answer.horizon);
        QCOMPARE(
            answer.source,
            QString::fromUtf8("orizzonte piatto: i dati del terreno sono troppo pochi per questo comune: i file "
                              "dell'utente arrivano a meno di 5 km verso 296°–64° (2,2–4,9 km), e per un orizzonte "
                              "servono almeno 5 km in ogni direzione"));
    }

    // A failure in the worker that no file's reading accounts for: the comune gets a flat
    // horizon, no file is blamed, and the next comune is computed as ever.
    void failed_computation_is_flat()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("N41E012.hgt")), ridge_tile());
        auto calls = std::make_shared<std::atomic<int>>(0);
        HorizonSourceOptions options;
        options.folder = dir.path();
        options.read_tile = [calls](const std::string& path, const TileArea& area) {
            // Not a std::exception: it passes the reading's own handling, as a fault in the
            // computation would.
            struct Broken {};
            if ((*calls)++ == 0) throw Broken{};
            return read_tile_file(path, area);
        };
        QtResources resources;
        HorizonSource source(resources, options);
        QSignalSpy refused(&source, &HorizonSource::files_refused);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        const int roma = catalogue().row(QStringLiteral("ROMA (RM)"));
        QVERIFY(!source.request(roma, catalogue().place(roma).lat, catalogue().place(roma).long_));
        QVERIFY(ready.wait(10000));
        const HorizonAnswer failed = ready.at(0).at(1).value<HorizonAnswer>();
        QCOMPARE(failed.origin, HorizonOrigin::flat);
        QVERIFY(!failed.horizon);
        QCOMPARE(failed.source, QStringLiteral("orizzonte piatto: nessun dato del terreno per questo comune"));
        QCOMPARE(refused.count(), 0);

        const int ciampino = catalogue().row(QStringLiteral("CIAMPINO (RM)"));
        QVERIFY(!source.request(ciampino, catalogue().place(ciampino).lat, catalogue().place(ciampino).long_));
        QVERIFY(ready.wait(10000));
        const HorizonAnswer next = ready.at(1).at(1).value<HorizonAnswer>();
        QCOMPARE(next.origin, HorizonOrigin::user_tiles);
        QVERIFY(next.horizon);
        QCOMPARE(refused.count(), 0);
    }

    // The computation runs in another thread: while it is held up, the caller's events go on.
    void computes_off_the_callers_thread()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("N41E012.hgt")), ridge_tile());
        auto started = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        auto reader_thread = std::make_shared<QThread*>(nullptr);
        HorizonSourceOptions options;
        options.folder = dir.path();
        options.read_tile = [=](const std::string& path, const TileArea& area) {
            *reader_thread = QThread::currentThread();
            started->release();
            release->tryAcquire(1, 10000);
            return read_tile_file(path, area);
        };
        QtResources resources;
        HorizonSource source(resources, options);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        const int roma = catalogue().row(QStringLiteral("ROMA (RM)"));
        QVERIFY(!source.request(roma, catalogue().place(roma).lat, catalogue().place(roma).long_));
        QVERIFY(started->tryAcquire(1, 10000));
        bool timer_fired = false;
        QTimer::singleShot(0, this, [&] { timer_fired = true; });
        QTest::qWait(50);
        QVERIFY(timer_fired);
        QCOMPARE(ready.count(), 0);
        release->release();
        QVERIFY(ready.wait(10000));
        QVERIFY(*reader_thread != QThread::currentThread());
        QCOMPARE(ready.at(0).at(1).value<HorizonAnswer>().origin, HorizonOrigin::user_tiles);
    }
    // A point that no embedded horizon is kept for gets one from the tiles the program carries,
    // the same tiles the embedded horizons were made from: at Borgomezzavalle's point, its stored
    // horizon within the store's rounding.
    void the_programs_tiles_for_any_point()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QtResources resources;
        HorizonSourceOptions options;
        options.folder = dir.path();
        options.settings = HorizonSettings{};  // the embedded horizons' own
        HorizonSource source(resources, options);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        const int borgo = catalogue().row(QStringLiteral("BORGOMEZZAVALLE (VB)"));
        const std::optional<HorizonAnswer> stored =
            source.request(borgo, catalogue().place(borgo).lat, catalogue().place(borgo).long_);
        QVERIFY(stored && stored->horizon);

        constexpr int kNoCommune = 100000;
        QVERIFY(!source.request(kNoCommune, catalogue().place(borgo).lat, catalogue().place(borgo).long_));
        QVERIFY(ready.wait(10000));
        const HorizonAnswer answer = ready.at(0).at(1).value<HorizonAnswer>();
        QCOMPARE(answer.origin, HorizonOrigin::program_tiles);
        QVERIFY(answer.horizon);
        QCOMPARE(answer.horizon->kind, HorizonKind::partial);
        // The same words as the embedded one's; the store rounds the reach down to 250 m.
        const QString words = answer.source.left(answer.source.indexOf(QStringLiteral(" verso ")));
        QCOMPARE(words, stored->source.left(stored->source.indexOf(QStringLiteral(" verso "))));
        QVERIFY2(words.endsWith(QStringLiteral("i dati arrivano a meno di 40 km")), qPrintable(words));
        for (std::size_t k = 0; k < 360; ++k) {
            QVERIFY2(std::fabs(answer.horizon->altitude_deg[k] - stored->horizon->altitude_deg[k]) <= 0.125f,
                     qPrintable(QString::number(k)));
            QVERIFY(answer.horizon->reach_m[k] - stored->horizon->reach_m[k] < 250.0f);
        }
        // Off the tiles, flat as before.
        const std::optional<HorizonAnswer> sea = source.request(kNoCommune + 1, 40.0, 12.0);
        QVERIFY(sea);
        QCOMPARE(sea->origin, HorizonOrigin::flat);
    }

    // A frazione or former comune gets the horizon embedded for its own point, at once and in the
    // words of the comune's, yet not the comune's; a finer tile of the user's around it is used
    // instead, for the comune too, one as coarse as the program's is not. A point given at the same place is computed,
    // and a locality off the tiles is flat.
    void localities_get_their_embedded_horizons()
    {
        struct Case {
            const char* why;
            int user_side;  // of the user's tile N46E008.hgt, level at 300 m; 0 for none
            HorizonOrigin origin;
        };
        const Case cases[] = {
            {"no tile of the user's", 0, HorizonOrigin::embedded},
            {"the user's tile as coarse as the embedded one's", 1201, HorizonOrigin::embedded},
            {"the user's finer tile", 3601, HorizonOrigin::user_tiles},
        };
        const int borgo = catalogue().row(QStringLiteral("BORGOMEZZAVALLE (VB)"));
        Place viganella;
        viganella.name = "Viganella";
        viganella.record = borgo + 1;
        viganella.kind = PlaceKind::former_seat;
        viganella.latitude = 46.05173;
        viganella.longitude = 8.19374;
        for (const Case& c : cases) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            if (c.user_side)
                write_file(dir.filePath(QStringLiteral("N46E008.hgt")),
                           testing::tile_bytes([](int, int) { return 300; }, c.user_side));
            CountingResources resources;
            HorizonSourceOptions options;
            options.folder = dir.path();
            HorizonSource source(resources, options);
            PlaceHorizons horizons(source);
            QSignalSpy ready(&source, &HorizonSource::horizon_ready);
            QVERIFY(resources.fetched.isEmpty());  // not before a place is asked for
            const std::optional<HorizonAnswer> commune =
                source.request(borgo, catalogue().place(borgo).lat, catalogue().place(borgo).long_);
            if (c.origin != HorizonOrigin::embedded) {
                // The comune's too yields to the finer tile.
                QVERIFY2(!commune, c.why);
                QVERIFY2(ready.wait(20000), c.why);
                QCOMPARE(ready.at(0).at(0).toInt(), borgo);
                QCOMPARE(ready.at(0).at(1).value<HorizonAnswer>().origin, HorizonOrigin::user_tiles);
                ready.clear();
            } else {
                QVERIFY2(commune && commune->origin == HorizonOrigin::embedded, c.why);
            }

            std::optional<HorizonAnswer> answer = horizons.request(viganella);
            if (c.origin != HorizonOrigin::embedded) {
                QVERIFY2(!answer, c.why);
                QVERIFY2(ready.wait(20000), c.why);
                QCOMPARE(ready.at(0).at(0).toInt(), horizons.key(viganella));
                answer = ready.at(0).at(1).value<HorizonAnswer>();
                QVERIFY2(answer->horizon, c.why);
                QCOMPARE(answer->horizon->ground_m, 300.0);
                QVERIFY2(answer->source.startsWith(
                             QString::fromUtf8("orizzonte dal modello del terreno SRTM, 30 m, dai file dell'utente")),
                         qPrintable(answer->source));
                continue;
            }
            QVERIFY2(answer && answer->horizon, c.why);
            QCOMPARE(answer->origin, HorizonOrigin::embedded);
            QCOMPARE(answer->horizon->arc_seconds, 3);
            // Its own horizon, the ground of its own point, some 45 m above the comune's.
            QVERIFY(answer->horizon->altitude_deg != commune->horizon->altitude_deg);
            QVERIFY2(answer->horizon->ground_m > commune->horizon->ground_m + 20, c.why);
            const auto words = [](const QString& line) { return line.left(line.indexOf(QStringLiteral(" verso "))); };
            QCOMPARE(words(answer->source), words(commune->source));
            QCOMPARE(answer->source, horizon_source_text(HorizonOrigin::embedded, &*answer->horizon));

            // The same point given or saved is computed from the tiles.
            for (const PlaceKind kind : {PlaceKind::given, PlaceKind::saved}) {
                Place point = viganella;
                point.kind = kind;
                QVERIFY2(!horizons.request(point), c.why);
            }
            QVERIFY(ready.wait(20000));
            const HorizonAnswer computed = ready.at(0).at(1).value<HorizonAnswer>();
            QCOMPARE(computed.origin, c.user_side ? HorizonOrigin::user_tiles : HorizonOrigin::program_tiles);

            // The comuni's horizons and the localities' read in one go, once.
            QCOMPARE(resources.fetched, QStringList{QStringLiteral("orizzonti")});

            Place ostia = viganella;
            ostia.name = "Lido di Ostia";
            ostia.kind = PlaceKind::frazione;
            ostia.latitude = 41.73212;
            ostia.longitude = 12.27654;
            const std::optional<HorizonAnswer> flat = horizons.request(ostia);
            QVERIFY2(flat && flat->origin == HorizonOrigin::flat && !flat->horizon, c.why);
        }
    }

    // Where the user has a tile of the same corner as one of the program's, the user's counts,
    // and the words say the user's files were used.
    void the_users_tile_before_the_programs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("N46E008.hgt")), testing::tile_bytes([](int, int) { return 500; }));
        QtResources resources;
        HorizonSourceOptions options;
        options.folder = dir.path();
        HorizonSource source(resources, options);
        QSignalSpy ready(&source, &HorizonSource::horizon_ready);
        QVERIFY(!source.request(100000, 46.3, 8.5));
        QVERIFY(ready.wait(10000));
        const HorizonAnswer answer = ready.at(0).at(1).value<HorizonAnswer>();
        QCOMPARE(answer.origin, HorizonOrigin::user_tiles);
        QVERIFY(answer.horizon);
        QCOMPARE(answer.horizon->ground_m, 500.0);
        QVERIFY2(answer.source.contains(QStringLiteral("dai file dell'utente")), qPrintable(answer.source));
    }

    // Of two files of one square, the user's two or the user's and the program's, the finer
    // counts whatever their names' order, case or compression; of two alike, the user's first by
    // name. The source line says which resolution the horizon came from.
    void the_finer_tile_counts()
    {
        // Flat tiles of one height per kind, so that the ground tells which was used.
        struct File {
            const char* name;
            int side;
            bool program;  // among the program's own tiles (compressed, as it carries them)
        };
        const auto height_of = [](int side) { return side == 3601 ? 300 : 100; };
        struct Case {
            const char* why;
            std::vector<File> files;
            int ground;
            HorizonOrigin origin;
            const char* words;     // how the source line begins
            const char* left_out;  // the file named as left out, "" for none
        };
        const Case cases[] = {
            {"a compressed tile in the user's folder",
             {{"N41E012.hgt.gz", 1201, false}},
             100,
             HorizonOrigin::user_tiles,
             "orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente",
             ""},
            {"1 arc-second compressed over 3 plain",
             {{"N41E012.hgt", 1201, false}, {"n41e012.hgt.gz", 3601, false}},
             300,
             HorizonOrigin::user_tiles,
             "orizzonte dal modello del terreno SRTM, 30 m, dai file dell'utente",
             "N41E012.hgt"},
            {"1 arc-second plain over 3 compressed, first by name",
             {{"N41E012.HGT", 3601, false}, {"N41E012.hgt.gz", 1201, false}},
             300,
             HorizonOrigin::user_tiles,
             "orizzonte dal modello del terreno SRTM, 30 m, dai file dell'utente",
             "N41E012.hgt.gz"},
            {"two alike: the first by name",
             {{"N41E012.hgt", 1201, false}, {"N41E012.hgt.gz", 1201, false}},
             100,
             HorizonOrigin::user_tiles,
             "orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente",
             "N41E012.hgt.gz"},
            {"the user's finer tile over the program's",
             {{"N41E012.hgt", 3601, false}, {"N41E012.hgt.gz", 1201, true}},
             300,
             HorizonOrigin::user_tiles,
             "orizzonte dal modello del terreno SRTM, 30 m, dai file dell'utente",
             ""},
            {"the program's finer tile over the user's",
             {{"N41E012.hgt", 1201, false}, {"N41E012.hgt.gz", 3601, true}},
             300,
             HorizonOrigin::program_tiles,
             "orizzonte dal modello del terreno SRTM, 30 m \u2013",
             ""},
        };
        std::map<int, std::string> plain;
        for (const int side : {1201, 3601})
            plain[side] = testing::tile_bytes([&](int, int) { return height_of(side); }, side);
        const std::map<int, std::string> compressed = {{1201, testing::gzipped(plain[1201])},
                                                       {3601, testing::gzipped(plain[3601])}};
        for (const Case& c : cases) {
            QTemporaryDir user, program;
            QVERIFY(user.isValid() && program.isValid());
            for (const File& f : c.files) {
                const QString name = QString::fromLatin1(f.name);
                write_file((f.program ? program : user).filePath(name),
                           name.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive) ? compressed.at(f.side)
                                                                                     : plain.at(f.side));
            }
            QtResources resources;
            HorizonSourceOptions options;
            options.folder = user.path();
            options.program_tiles = program.path();
            HorizonSource source(resources, options);
            QSignalSpy ready(&source, &HorizonSource::horizon_ready);
            QSignalSpy refused(&source, &HorizonSource::files_refused);
            QVERIFY2(!source.request(100000, 41.89, 12.51), c.why);
            QVERIFY2(ready.wait(20000), c.why);
            const HorizonAnswer answer = ready.at(0).at(1).value<HorizonAnswer>();
            QVERIFY2(answer.horizon, c.why);
            QCOMPARE(answer.origin, c.origin);
            QCOMPARE(answer.horizon->ground_m, static_cast<double>(c.ground));
            QVERIFY2(answer.source.startsWith(QString::fromUtf8(c.words)), qPrintable(answer.source));
            QStringList messages;
            for (const QList<QVariant>& r : refused) messages += r.at(0).toStringList();
            if (*c.left_out) {
                QCOMPARE(messages.size(), 1);
                QVERIFY2(
                    messages.front().startsWith(
                        QStringLiteral("Il file \"%1\" è la stessa tessera di ").arg(QString::fromLatin1(c.left_out))),
                    qPrintable(messages.front()));
            } else {
                QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
            }
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solmira"));
    // Qt's test folders, of this program alone: other test programs running beside it make and
    // empty their own user's folder.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("HorizonSourceTest"));
    HorizonSourceTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "horizon_source_test.moc"
