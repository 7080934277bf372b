// SPDX-License-Identifier: GPL-3.0-or-later
// The relief map's view: the point moved by keys and clicks with the ground's height under it, the
// map drawn without holding up the window, and the map's words where there are no tiles.

#include "ui/pictures/relief_view.h"
#include "core/failure.h"
#include "terrain_fixture.h"
#include "ui/pictures/relief_dialog.h"

#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

namespace solmira {
namespace {

// The centre of the tile N46E008, which spans 46 to 47 N and 8 to 9 E.
constexpr double kLatitude = 46.5, kLongitude = 8.5;
// Metres in a degree of latitude on a sphere of this radius, about 111,195.
constexpr double kMetresNorth = 6371008.8 * std::numbers::pi / 180.0;
// A degree of longitude shrinks with the cosine of the latitude, to about 76,542 m here. It is
// const and not constexpr because std::cos is not a constant expression in the standard.
const double kMetresEast = kMetresNorth * std::cos(kLatitude * std::numbers::pi / 180.0);

// Ground rising 1 m a post eastwards: at longitude l the height is 1000 + (l - 8) x 1200 m.
TileSource ramp()
{
    // Shared ownership keeps the tiles alive inside the returned source after this function ends.
    // Each call hands out a copy of the whole set, whatever area is asked for.
    auto tiles = std::make_shared<TileSet>();
    tiles->add(testing::make_tile("N46E008.hgt", [](int, int c) { return 1000 + c; }));
    return [tiles](const TileArea&) { return *tiles; };
}

// The height expected from the ramp: 1600 m at 8.5 E and 1840 m at 8.7 E. Latitude plays no part,
// so moves north or south leave it unchanged.
double ramp_height(double longitude) { return 1000 + (longitude - 8) * 1200; }

}  // namespace

// Tests the view with made-up ground whose heights can be worked out by hand. The map is drawn in
// the background, so a test asks for a place and waits for the drawn signal before it looks at
// what needs the tiles.
class ReliefViewTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the four arrow keys one step at a time, then a click, then the stop at the map's
    // edge. The point carries over from one part to the next.
    void keys_and_clicks_move_the_point()
    {
        ReliefView view(ramp());
        view.resize(400, 300);  // 100 m a pixel
        view.show();
        // Set up before show_place, so the signal cannot go by unnoticed.
        QSignalSpy drawn(&view, &ReliefView::drawn);
        view.show_place(kLatitude, kLongitude, {{QStringLiteral("Paese"), kLatitude, kLongitude, true}});
        QVERIFY(drawn.wait());
        QCOMPARE(view.readout(), QStringLiteral("46,5000 N 8,5000 E · quota 1600 m"));
        // The ramp across 40 km: 1600 m in the middle; the outer pixels' centres 19.95 km east and
        // west, at 1 m a post of 63.8 m, 313 m higher and lower.
        QCOMPARE(view.accessibleDescription(),
                 QStringLiteral("Rilievo di 40 km intorno al punto, il nord in alto: quote da 1287 a 1913 m, "
                                "curve di livello ogni 100 m."));

        // Made after the first place is shown, so it counts just the moves that follow.
        QSignalSpy moved(&view, &ReliefView::point_changed);
        struct Step {
            int key;
            Qt::KeyboardModifiers modifiers;
            double east, north;  // metres
        };
        // An arrow moves the point by one pixel, 100 m, and Shift makes that ten. After the four
        // steps the point is 900 m west and 900 m south of where it began.
        const Step steps[] = {{Qt::Key_Right, Qt::NoModifier, 100, 0},
                              {Qt::Key_Up, Qt::NoModifier, 0, 100},
                              {Qt::Key_Left, Qt::ShiftModifier, -1000, 0},
                              {Qt::Key_Down, Qt::ShiftModifier, 0, -1000}};
        for (const Step& s : steps) {
            // Taken before the key, so each step is measured from the last point and not from the
            // start.
            const double lat = view.latitude(), lon = view.longitude();
            QTest::keyClick(&view, static_cast<Qt::Key>(s.key), s.modifiers);
            QCOMPARE(moved.count(), 1);
            // Taking the signal out empties the spy, which lets the next step expect a count of
            // one again.
            const QList<QVariant> told = moved.takeFirst();
            QCOMPARE(told[0].toDouble(), view.latitude());
            QCOMPARE(told[1].toDouble(), view.longitude());
            QVERIFY(std::abs((view.longitude() - lon) * kMetresEast - s.east) < 0.01);
            QVERIFY(std::abs((view.latitude() - lat) * kMetresNorth - s.north) < 0.01);
            QVERIFY(std::abs(*view.ground_height() - ramp_height(view.longitude())) < 1e-6);
        }

        // A click 100 pixels east and 75 north of the middle: 10 km east, 7.5 km north.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(300, 75));
        QCOMPARE(moved.count(), 1);
        QVERIFY(std::abs((view.longitude() - kLongitude) * kMetresEast - 10000) < 1);
        QVERIFY(std::abs((view.latitude() - kLatitude) * kMetresNorth - 7500) < 1);
        const double h = ramp_height(view.longitude());
        QVERIFY(std::abs(*view.ground_height() - h) < 1e-6);
        // The readout rounds to whole metres: 10 km east is about 0.1306 of a degree, or 156.8 m
        // up the ramp, read as 1757.
        QVERIFY(view.readout().endsWith(QStringLiteral("quota %1 m").arg(std::lround(h))));
        QVERIFY(view.accessibleName().contains(view.readout()));

        // The point stays on the map: 30 km west of a map 40 km across stops at its edge.
        for (int i = 0; i < 30; ++i) QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        const double west = (view.longitude() - kLongitude) * kMetresEast;
        // Half the map is 20 km, so the point has to stop within two pixels of the western edge
        // without reaching it.
        QVERIFY2(west < -19800 && west > -20000, qPrintable(QString::number(west)));
    }

    // A map without ground still has to finish drawing, give an image and explain itself, be it
    // because there are no tiles or because reading them failed.
    void no_tiles_are_said_in_words()
    {
        struct Case {
            const char* name;
            TileSource tiles;
            QString words;
        };
        // The second source throws while the tiles are fetched. The view has to turn that into a
        // notice and still send drawn, or the wait below would run out.
        const Case cases[] = {
            {"none", [](const TileArea&) { return TileSet{}; }, QStringLiteral("Nessuna tessera del terreno")},
            {"unreadable",
             [](const TileArea&) -> TileSet { throw Failure(kFailureBadFileFormat, "N46E008.hgt: size"); },
             QStringLiteral("Tessere del terreno illeggibili")}};
        for (const Case& c : cases) {
            ReliefView view(c.tiles);
            view.resize(300, 200);
            QSignalSpy drawn(&view, &ReliefView::drawn);
            view.show_place(kLatitude, kLongitude, {});
            QVERIFY2(drawn.wait(), c.name);
            QVERIFY2(view.notice().startsWith(c.words), qPrintable(view.notice()));
            QVERIFY(view.accessibleDescription().endsWith(view.notice()));
            // No height at all rather than zero, which would read as sea level.
            QVERIFY(!view.ground_height());
            QVERIFY(view.readout().endsWith(QStringLiteral("quota non nota")));
            QVERIFY(!view.image(1).isNull());
        }
        // Ground covered in part: the map says which part is missing.
        ReliefView edge(ramp());
        edge.resize(300, 200);
        QSignalSpy drawn(&edge, &ReliefView::drawn);
        // The one tile ends at 9 E, so the eastern half of this map has no ground.
        edge.show_place(46.5, 9.0, {});
        QVERIFY(drawn.wait());
        QVERIFY(edge.notice().startsWith(QStringLiteral("In grigio")));
    }

    // A semaphore holds the tiles back, which makes the state during drawing last as long as the
    // test needs.
    void the_window_is_not_held_up_while_the_map_is_drawn()
    {
        // Tiles that take until the test lets them: meanwhile the view answers keys.
        auto gate = std::make_shared<QSemaphore>();
        const TileSource inner = ramp();
        ReliefView view([gate, inner](const TileArea& area) {
            // Blocks whoever fetches the tiles. Were that the window's own thread, the test could
            // never get to the release below.
            gate->acquire();
            return inner(area);
        });
        view.resize(400, 300);
        QSignalSpy drawn(&view, &ReliefView::drawn);
        view.show_place(kLatitude, kLongitude, {});
        QVERIFY(view.drawing());
        QVERIFY(view.readout().endsWith(QStringLiteral("quota in lettura…")));
        QTest::keyClick(&view, Qt::Key_Up);
        QVERIFY(view.latitude() > kLatitude);
        // Nothing can have been drawn so far, as the semaphore has had no permit.
        QCOMPARE(drawn.count(), 0);
        gate->release();
        QVERIFY(drawn.wait());
        QVERIFY(!view.drawing());
        // The key moved the point north only, so the ramp still gives the 1600 m of 8.5 E.
        QVERIFY(std::abs(*view.ground_height() - 1600) < 1e-6);
        // A second place asked for before the first is drawn: only the second is shown.
        view.show_place(46.6, 8.6, {});
        view.show_place(46.7, 8.7, {});
        QVERIFY(!view.ground_height());  // not the last place's ground
        // Two permits, one for each place asked for, so neither fetch can stay blocked.
        gate->release(2);
        QVERIFY(drawn.wait());
        // Leaves time for a stray signal from the dropped place to arrive before the count is
        // taken.
        QTest::qWait(50);
        // One from the first part of the test and one for the second of the two places. The height
        // below tells them apart: 1840 m at 8.7 E against 1720 m at 8.6 E.
        QCOMPARE(drawn.count(), 2);
        QVERIFY(std::abs(*view.ground_height() - ramp_height(8.7)) < 1e-6);
    }

    void a_communes_marks_are_its_point_then_its_localities()
    {
        // Seppiana is a commune_point entry and gets no mark, and Antronapiana has another number,
        // 260. That leaves Viganella and Prata after the comune's own point.
        const std::vector<Locality> localities{{818, "Seppiana", LocalityKind::commune_point, 0, 0, {}},
                                               {818, "Viganella", LocalityKind::seat, 46.05173, 8.19374, 582},
                                               {260, "Antronapiana", LocalityKind::seat, 46.06091, 8.11519, 902},
                                               {818, "Prata", LocalityKind::place, 46.06, 8.2, {}}};
        const std::vector<ReliefMark> marks =
            commune_marks(QStringLiteral("Borgomezzavalle"), 46.058, 8.217, 818, localities);
        // Checked before the marks are indexed; a wrong count ends the test here.
        QCOMPARE(marks.size(), std::size_t(3));
        QVERIFY(marks[0].commune && marks[0].name == QStringLiteral("Borgomezzavalle"));
        QVERIFY(!marks[1].commune && marks[1].name == QStringLiteral("Viganella") && marks[1].latitude == 46.05173);
        QCOMPARE(marks[2].name, QStringLiteral("Prata"));
    }

    void a_folder_gives_the_tiles_of_the_area()
    {
        // A folder whose name is not ASCII, as a user's data folder may be.
        const QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Terreno di Niccolò"));
        QVERIFY(QDir().mkpath(folder));
        QFile tile(folder + QStringLiteral("/N46E008.hgt"));
        QVERIFY(tile.open(QIODevice::WriteOnly));
        // Row and column cancel out on the diagonal, so the middle of the tile is exactly 500 m.
        const std::string bytes = testing::tile_bytes([](int r, int c) { return 500 + r - c; });
        tile.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Closed so that the bytes are on disk before the folder is read.
        tile.close();
        // Has the extension of a tile but neither its name nor its contents. It has to be passed
        // over without spoiling the good tile beside it.
        QFile notes(folder + QStringLiteral("/leggimi.hgt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a tile");
        notes.close();

        const TileSource source = folder_tiles(folder);
        // 20 km each way is about 0.18 of a degree north and south and 0.26 east and west, so the
        // area stays inside the one tile.
        const TileSet near = source(relief_frame(kLatitude, kLongitude, 40000, 100, 100).area());
        QCOMPARE(near.size(), std::size_t(1));
        QCOMPARE(*near.height_at(kLatitude, kLongitude), 500.0);
        QVERIFY(source(relief_frame(41.9, 12.5, 40000, 100, 100).area()).empty());
        // A folder that does not exist gives an empty set, not an exception.
        QVERIFY(folder_tiles(root.filePath(QStringLiteral("nessuna")))(TileArea{}).empty());
    }

    // Runs the same move twice and leaves once by each button. The dialog's point follows the view
    // at once, so a caller has to look at the result before using it.
    void the_dialog_keeps_the_point_only_with_ok()
    {
        for (const bool keep : {true, false}) {
            ReliefDialog dialog(ramp(), kLatitude, kLongitude, {});
            dialog.show();
            QSignalSpy drawn(dialog.view(), &ReliefView::drawn);
            QVERIFY(drawn.wait());
            QTest::keyClick(dialog.view(), Qt::Key_Right, Qt::ShiftModifier);
            QVERIFY(dialog.point().longitude > kLongitude);
            dialog.findChild<QPushButton*>(keep ? QStringLiteral("cmd_ok") : QStringLiteral("cmd_annulla"))->click();
            QCOMPARE(dialog.result(), keep ? int(QDialog::Accepted) : int(QDialog::Rejected));
        }
    }
};

}  // namespace solmira

// The macro stands outside the namespace, hence the qualified name. It also makes the application
// object, which widgets need before they can be created.
QTEST_MAIN(solmira::ReliefViewTest)
#include "relief_view_test.moc"
