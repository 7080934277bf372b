// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' routines and views: the drawn hours and marks where the sun is, the words for a
// screen reader, the readout and the PNG written whole or not at all.

#include "ui/pictures/sky_views.h"
#include "almanac/moon_text.h"
#include "almanac/year_pictures.h"
#include "almanac/year_table.h"
#include "catalogue/qt_resources.h"
#include "core/toolkit.h"
#include "data/loader.h"
#include "engine/clock_offsets.h"
#include "engine/clock_text.h"
#include "sky/moon.h"
#include "terrain/horizon_store.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

// A day without sunrise or sunset, noon at 12.
DayTimes polar_noon()
{
    // The two fields named in the comment above are the ones given here. A scene made from these
    // times is how a test gets the day on which the sun neither rises nor sets.
    DayTimes t;
    t.true_noon = 12.0f;
    t.polar = true;
    return t;
}

// Takes the entries in the order the loader hands them over. That order matters: the entry at
// index i belongs to record i + 1, and place() and stored_horizon() both rely on it.
class EntryList : public EntrySink {
public:
    std::vector<std::string> entries;
    // The view is copied into a string of its own, so the list does not depend on how long the
    // loader keeps the text.
    void append_entry(std::string_view e) override { entries.emplace_back(e); }
};

// The pointer over a view at pos, delivered to it: through the window system (QTest::mouseMove)
// another test's window may lie on top when they run side by side under Wine.
void hover(QWidget& view, QPoint pos)
{
    // Both the local and the global position are filled in, as a real move would have them, and no
    // button is held, so the view takes it as hovering and not as dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(view.mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership with the caller, so the event may live on
    // the stack and a test can look at the view's state on the next line.
    QApplication::sendEvent(&view, &move);
}

// Keeps the circles and texts a routine draws, with their places.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any of them and turning circles into
    // something else on the way. It also means that coordinates arrive as the routine gave them,
    // without a painter's transform applied.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Runs in step with ellipse_brushes: the circle at index i was filled with the brush at index
    // i. Add to both or to neither.
    std::vector<QRectF> ellipses;
    std::vector<QBrush> ellipse_brushes;  // each ellipse's fill
    // The brush in force now, kept by updateState(), since a draw call does not carry it.
    QBrush brush;
    std::vector<QPolygonF> polygons;
    // The point is where the text's baseline starts, not its centre, so tests that look for a text
    // near a mark need a wide tolerance. Index i here is index i in text_boxes.
    std::vector<std::pair<QPointF, QString>> texts;
    std::vector<QRectF> text_boxes;  // each text's, from its baseline up
    std::vector<QLineF> lines;
    // The pen in force now, stored beside each path when it is drawn, because a path's colour and
    // dash can't be had afterwards.
    QPen pen;
    std::vector<std::pair<QPen, QRectF>> paths;  // each path's pen and bounds
    std::vector<QRectF> rects;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & QPaintEngine::DirtyBrush) brush = changed.brush();
        if (changed.state() & QPaintEngine::DirtyPen) pen = changed.pen();
    }
    // The base class leaves this one pure, so it needs a body; pixmaps are not recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    // Overriding the floating-point form is enough: the base class turns whole-number ellipses,
    // rectangles, lines and polygons into these calls.
    void drawEllipse(const QRectF& r) override
    {
        ellipses.push_back(r);
        ellipse_brushes.push_back(brush);
    }
    // The mode is dropped, so open polylines land in the same list as filled polygons. The points
    // are copied because the array belongs to the painter.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        polygons.emplace_back(QList<QPointF>(points, points + count));
    }
    // The bounds are kept and the shape is not, so two paths with the same extent and pen look
    // alike to a test.
    void drawPath(const QPainterPath& path) override { paths.emplace_back(pen, path.boundingRect()); }
    void drawLines(const QLineF* l, int count) override { lines.insert(lines.end(), l, l + count); }
    void drawRects(const QRectF* r, int count) override { rects.insert(rects.end(), r, r + count); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.emplace_back(p, item.text());
        // With the baseline at y = 100 and an ascent of 12 the box runs from 88 to 100. What hangs
        // below the baseline is left out, which makes no difference for digits.
        text_boxes.emplace_back(p.x(), p.y() - item.ascent(), item.width(), item.ascent());
    }
};

// A paint device of fixed size whose drawing ends up in lists. The lists are never cleared, so
// each picture to be examined needs a device of its own.
class RecordingDevice : public QPaintDevice {
public:
    RecordingEngine engine;
    // Qt declares this const yet wants an engine it can write to, hence the cast.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine); }

    // Has to agree with the width and height that metric() reports, and the tests pass the same
    // rectangle to sky_axes() and year_axes(), so that their coordinates are those of the drawing.
    static QRectF area() { return {0, 0, 900, 520}; }
    // What a picture's routine draws over the whole device.
    template <typename Picture>
    const RecordingEngine& record(void (*routine)(QPainter&, const QRectF&, const Picture&), const Picture& picture)
    {
        {
            // The inner block destroys the painter, which ends the painting, before the recording
            // is handed back. A painter still active on the device would outlive its use.
            QPainter p(this);
            routine(p, area(), picture);
        }
        // A reference into this device: it is good for as long as the device lives.
        return engine;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // QPainter and the font code ask for these. A resolution of 96 dots an inch and a ratio of
        // 1 make one unit of the recorded coordinates one pixel.
        switch (m) {
            case PdmWidth:
                return 900;
            case PdmHeight:
                return 520;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt carries the fractional ratio as a whole number multiplied by this scale and
                // divides by it again, so returning the scale itself means a ratio of 1.0.
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }
};

// Qt Test runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the test it is named after. The tests share the loaded data, the entry list and the clock
// offsets; initTestCase() fills them first and the tests then just read them.
class SkyViewsTest : public QObject {
    Q_OBJECT
    Module1 module_;
    EntryList list_;
    // Optional because it is made from a resource in initTestCase(), not along with the object.
    // italy() and the tests dereference it without asking, so none of them may run earlier.
    std::optional<ClockOffsets> clock_;

    // Looks a place up by its full entry, province included. The records count from 1, so the
    // entry at index 0 is tab_paesi[1].
    const DatiPaese& place(const char* entry)
    {
        const auto it = std::find(list_.entries.begin(), list_.entries.end(), entry);
        // A misspelt entry ends the whole run with its name, instead of letting an index past the
        // list reach the table.
        if (it == list_.entries.end()) qFatal("no entry %s", entry);
        return module_.tab_paesi[static_cast<int>(it - list_.entries.begin()) + 1];
    }
    // Finds a profile by entry, through the same 1-based record number as place(). A place without
    // one gives nullopt, which the callers pass on to year_table() as a null pointer.
    std::optional<Horizon> stored_horizon(const char* entry)
    {
        const auto it = std::find(list_.entries.begin(), list_.entries.end(), entry);
        const int record = static_cast<int>(it - list_.entries.begin()) + 1;
        // The decoded list is a temporary that dies with the loop, so the wanted profile is moved
        // out of it and not copied.
        for (StoredHorizon& h : decode_horizons(QtResources().fetch("orizzonti", "stringa")))
            if (h.record == record) return std::move(h.horizon);
        return std::nullopt;
    }
    ClockBasis italy()
    {
        // Captures this, so the basis may be used only while the test object lives. It looks
        // clock_ up at each call.
        return [this](std::int64_t t) { return clock_->offset_at(t); };
    }
    // The scene as the year's window would make it, from the table in the same basis.
    SkyScene scene(const char* entry, CalendarDate date, bool clocks)
    {
        const DatiPaese& p = place(entry);
        // A null clock asks for the table in standard time. The choice here and the basis handed
        // to sky_scene() below must go together, or the times written at the marks and the hours
        // along the path would be on different clocks.
        const auto days = year_table(module_, p, date.year, clocks ? &*clock_ : nullptr);
        // day_number counts from 1: 21 June 2026 is day 172 and stands at index 171.
        return sky_scene({p.lat, p.long_}, date, day_times(days[static_cast<std::size_t>(day_number(date) - 1)]),
                         clocks ? italy() : standard_time_basis());
    }

private slots:
    // Qt Test calls this before the first test and before the functions that make its rows, one of
    // which already needs the places and the clock.
    void initTestCase()
    {
        QtResources r;
        // One call fills both the records and the entry list, which is what keeps their numbering
        // in step.
        carica_dati(module_, list_, r);
        clock_.emplace(QtResources().fetch("ore", "stringa"));
    }

    void hour_dots_and_marks_are_where_the_sun_is_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("clocks");
        QTest::addColumn<int>("shift");  // hours the clock is ahead of standard time
        // The same day on both clocks: with a shift of 1 the dot numbered 12 belongs to 11:00
        // standard time, with 0 to 12:00.
        QTest::newRow("summer, clock") << "ROMA (RM)" << QDate(2026, 6, 21) << true << 1;
        QTest::newRow("summer, standard") << "ROMA (RM)" << QDate(2026, 6, 21) << false << 0;
        QTest::newRow("winter, north") << "PREDOI (BZ)" << QDate(2024, 12, 21) << true << 0;
        // 20 March 2028 comes before the last Sunday of the month, when summer time begins, so the
        // clock still shows standard time and the shift is 0.
        QTest::newRow("spring, south") << "LAMPEDUSA E LINOSA (AG)" << QDate(2028, 3, 20) << true << 0;
    }
    void hour_dots_and_marks_are_where_the_sun_is()
    {
        QFETCH(QString, entry);
        QFETCH(QDate, date);
        QFETCH(bool, clocks);
        QFETCH(int, shift);
        const CalendarDate d{date.year(), date.month(), date.day()};
        const SkyScene s = scene(entry.toLatin1().constData(), d, clocks);
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_sky_path, s);
        // The axes are worked out from the same area and scene as the drawing. With another scene
        // the expected places could be scaled differently.
        const SkyAxes axes = sky_axes(RecordingDevice::area(), s);
        // A hundredth of a pixel allows for rounding and nothing more: the dot has to be drawn at
        // the computed position itself.
        auto ellipse_at = [&](const QPointF& c) {
            return std::any_of(rec.ellipses.begin(), rec.ellipses.end(),
                               [&](const QRectF& r) { return QLineF(r.center(), c).length() < 0.01; });
        };
        auto text_near = [&](const QString& t, const QPointF& c, double within) {
            return std::any_of(rec.texts.begin(), rec.texts.end(),
                               [&](const auto& x) { return x.second == t && QLineF(x.first, c).length() < within; });
        };
        // Every full clock hour with the sun up: a dot where the position puts the sun then and
        // its number just above it.
        const SunDay day(d);
        // Counted so that the loop below can't pass by skipping all its hours.
        int dots = 0;
        for (int hour = 0; hour < 24; ++hour) {
            // The sun's position is asked for in standard time, so the clock's hour loses the
            // shift first. In summer hour 0 becomes -1, an hour before the date's midnight in
            // standard time.
            const SunPosition sun = day.at(s.observer, hour - shift);
            // The test for a dot is strict: an hour at which the sun stands exactly on the horizon
            // is not required to have one.
            if (sun.apparent_altitude <= 0.0) continue;
            const QPointF c(axes.x(sun.azimuth), axes.y(sun.apparent_altitude));
            QVERIFY2(ellipse_at(c), qPrintable(QStringLiteral("no dot for %1").arg(hour)));
            QVERIFY2(text_near(QString::number(hour), c, 2.0 * axes.unit), qPrintable(QString::number(hour)));
            ++dots;
        }
        QVERIFY(dots >= 8);
        // East on the left: the morning is left of noon.
        const SunPosition nine = day.at(s.observer, 9 - shift), fifteen = day.at(s.observer, 15 - shift);
        QVERIFY(axes.x(nine.azimuth) < axes.x(180.0) && axes.x(180.0) < axes.x(fifteen.azimuth));

        // Sunrise and sunset: the program's time on the clock shown, a mark on the horizon at the
        // sun's azimuth then.
        const DatiPaese& pl = place(entry.toLatin1().constData());
        const auto shown = year_table(module_, pl, d.year, clocks ? &*clock_ : nullptr);
        // The expected times come from the year's table and not from the scene, so the label is
        // checked against what the table says for that day.
        const AlmanacDay& today = shown[static_cast<std::size_t>(day_number(d) - 1)];
        for (const auto& [name, hours, event] : {std::tuple{QStringLiteral("Alba"), today.sunrise, &s.sunrise},
                                                 std::tuple{QStringLiteral("Tramonto"), today.sunset, &s.sunset}}) {
            const QString time = QString::fromStdString(time_text(hours));
            const bool labelled = std::any_of(rec.texts.begin(), rec.texts.end(), [&](const auto& x) {
                return x.second == name + QLatin1Char(' ') + time;
            });
            QVERIFY2(labelled, qPrintable(name + QLatin1Char(' ') + time));
            // The mark's place comes from the event's azimuth, its label from the table: the two
            // loops' halves together tie the written time to the spot on the horizon.
            const double x = axes.x(event->point.sun.azimuth);
            // A rectangle contains the points on its edges, so a triangle that stands on the
            // horizon line with its base passes as well as one that crosses it.
            const bool marked = std::any_of(rec.polygons.begin(), rec.polygons.end(), [&](const QPolygonF& poly) {
                const QRectF b = poly.boundingRect();
                return std::fabs(b.center().x() - x) < 0.01 && b.contains(QPointF(x, axes.y(0.0)));
            });
            QVERIFY2(marked, qPrintable(name));
        }
        // No horizon profile was given to this scene, so the ground must be named as flat, at the
        // south and near the bottom of the plot.
        QVERIFY(
            text_near(QStringLiteral("orizzonte piatto"), QPointF(axes.x(180.0), axes.plot.bottom()), 6 * axes.unit));
    }

    void hour_dots_behind_the_land_are_hollow()
    {
        // Over the valley's mountains the sun comes out after 9 and goes behind them before 17:
        // the dots of the hours without direct sun are hollow, the others filled.
        const char* entry = "BORGOMEZZAVALLE (VB)";
        const DatiPaese& p = place(entry);
        std::optional<Horizon> valley;
        // Here the profile is picked by its record number, not by name as stored_horizon() does,
        // so the number has to stay that of the entry above.
        for (StoredHorizon& h : decode_horizons(QtResources().fetch("orizzonti", "stringa")))
            if (h.record == 818) valley = std::move(h.horizon);
        QVERIFY(valley);
        const CalendarDate date{2026, 2, 12};
        // The null clock keeps this table in standard time. The comparison of direct_sun with
        // standard_hours further down depends on it: on the summer clock the two would be an hour
        // apart.
        const auto days = year_table(module_, p, date.year, nullptr, &*valley);
        const AlmanacDay& d = days[static_cast<std::size_t>(day_number(date) - 1)];
        // The test for sunlight below asks only whether an hour lies between the first and last
        // direct sun. That is right as long as there is one stretch; with two, the hours in the
        // gap would be taken for sunlit.
        QCOMPARE(d.direct_sun.intervals, 1);
        SkyScene s = sky_scene({p.lat, p.long_}, date, day_times(d), standard_time_basis());
        // To be set before drawing and before the axes are worked out, since both read the scene.
        s.horizon_profile = horizon_profile(*valley);
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_sky_path, s);
        const SkyAxes axes = sky_axes(RecordingDevice::area(), s);
        int hollow = 0, filled = 0;
        for (const HourMark& h : s.hours) {
            const QPointF c = axes.at(h.point.sun);
            // The limit on the width picks the hour's dot and passes over a larger circle that may
            // share its centre.
            const auto dot = std::find_if(rec.ellipses.begin(), rec.ellipses.end(), [&](const QRectF& r) {
                return QLineF(r.center(), c).length() < 0.01 && r.width() < axes.unit;
            });
            QVERIFY2(dot != rec.ellipses.end(), qPrintable(QString::number(h.clock_hour)));
            // The position in ellipses gives the fill, as the two lists run in step.
            const QBrush& fill = rec.ellipse_brushes[static_cast<std::size_t>(dot - rec.ellipses.begin())];
            const bool sunlit =
                d.direct_sun.first < h.point.standard_hours && h.point.standard_hours < d.direct_sun.last;
            // White must go with shade and a colour with sun, so the two truths have to differ. At
            // 9, before the sun is out, white is true and sunlit false, which passes; a white dot
            // at noon would fail.
            QVERIFY2((fill.color() == Qt::white) != sunlit, qPrintable(QString::number(h.clock_hour)));
            ++(sunlit ? filled : hollow);
        }
        // 9:00 and 17:00 lie outside the direct sun, which already gives the two hollow dots. The
        // floors keep a picture with dots of one kind from passing.
        QVERIFY(hollow >= 2 && filled >= 5);

        // The first and last direct sun: a diamond each where the sun then is.
        for (const SkyEvent* e : {&s.first_direct, &s.last_direct}) {
            QVERIFY(e->present);
            const QPointF c = axes.at(e->point.sun);
            // Four corners tell a diamond from the triangles of sunrise and sunset, and its
            // bounding box has the same centre as the diamond itself.
            QVERIFY(std::any_of(rec.polygons.begin(), rec.polygons.end(), [&](const QPolygonF& poly) {
                return poly.size() == 4 && QLineF(poly.boundingRect().center(), c).length() < 0.01;
            }));
        }
    }

    void hour_numbers_keep_clear_of_the_marks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Lampedusa, flat") << "LAMPEDUSA E LINOSA (AG)";
        QTest::newRow("Pigna, its mountains") << "PIGNA (IM)";
        QTest::newRow("Borgomezzavalle, its mountains") << "BORGOMEZZAVALLE (VB)";
    }
    void hour_numbers_keep_clear_of_the_marks()
    {
        // Every few days of a year on the clock: no hour's number over the sunrise and sunset
        // triangles or the direct sun's diamonds.
        QFETCH(QString, entry);
        // Kept in a variable because its pointer is used in more than one statement; that of a
        // temporary would be gone after the first.
        const QByteArray name = entry.toLatin1();
        const DatiPaese& p = place(name.constData());
        const std::optional<Horizon> horizon = stored_horizon(name.constData());
        // The clock here and italy() below are the same basis. A place without a profile passes
        // null and gets a flat horizon.
        const auto days = year_table(module_, p, 2026, &*clock_, horizon ? &*horizon : nullptr);
        const Observer observer{p.lat, p.long_};
        // The reference paths hold for the whole year, so they are made once and handed to each of
        // the scenes below.
        const auto references = reference_paths(observer, 2026, italy());
        int checked = 0;
        // Steps of four through 365 days give indexes 0 to 364, so 92 pictures a place.
        for (std::size_t i = 0; i < days.size(); i += 4) {
            SkyScene s = sky_scene(observer, days[i].date, day_times(days[i]), italy(), references);
            if (horizon) s.horizon_profile = horizon_profile(*horizon);
            RecordingDevice device;
            const RecordingEngine& rec = device.record(draw_sky_path, s);
            std::vector<QRectF> marks;
            // Triangles have three points and diamonds four; a polygon with more is no mark. The
            // bounding box is larger than the mark itself, so the test is a little stricter than
            // what the eye would ask.
            for (const QPolygonF& poly : rec.polygons)
                if (poly.size() <= 4) marks.push_back(poly.boundingRect());
            for (std::size_t t = 0; t < rec.texts.size(); ++t) {
                const QString& text = rec.texts[t].second;
                // An hour's number is known by its text alone, so any other text that reads the
                // same as one of the day's hours is held to the same rule.
                if (std::none_of(s.hours.begin(), s.hours.end(),
                                 [&](const HourMark& h) { return QString::number(h.clock_hour) == text; }))
                    continue;
                ++checked;
                // Boxes that merely touch along an edge do not count as intersecting.
                for (const QRectF& m : marks)
                    QVERIFY2(!m.intersects(rec.text_boxes[t]),
                             qPrintable(date_text(s.date) + QStringLiteral(" ") + text));
            }
        }
        // With eight hours in each of the 92 pictures there would be 736 numbers, so 500 leaves
        // room, yet a search that no longer recognises the numbers would fail.
        QVERIFY(checked > 500);
    }

    void reference_paths_show_behind_the_mountains()
    {
        // In the valley the winter solstice's path never clears the ridge: it is drawn thin over
        // the land, as the day's is where it is behind it.
        const char* entry = "BORGOMEZZAVALLE (VB)";
        const DatiPaese& p = place(entry);
        const std::optional<Horizon> valley = stored_horizon(entry);
        QVERIFY(valley);
        const auto days = year_table(module_, p, 2026, nullptr, &*valley);
        // Index 42 is the 43rd day, 31 + 12, so 12 February, the date given to the scene.
        SkyScene s = sky_scene({p.lat, p.long_}, {2026, 2, 12}, day_times(days[42]), standard_time_basis());
        s.horizon_profile = horizon_profile(*valley);
        // The winter solstice is expected last among the references, and the next line makes sure
        // of it before its runs are used.
        const ReferencePath& winter = s.references.back();
        QCOMPARE(winter.kind, ReferencePath::Kind::winter_solstice);
        QCOMPARE(winter.runs.size(), std::size_t{1});
        // The run is cut where it passes behind the land or comes out again. All pieces being
        // hidden is the condition for the rest of the test: there is no visible part whose line
        // could be mistaken for the one looked for.
        const std::vector<SightStretch> pieces = sight_stretches(winter.runs.front(), s.horizon_profile);
        QVERIFY(std::all_of(pieces.begin(), pieces.end(), [](const SightStretch& x) { return x.hidden; }));
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_sky_path, s);
        const SkyAxes axes = sky_axes(RecordingDevice::area(), s);
        // Has to be the colour the drawing gives to the winter solstice; a change there needs one
        // here.
        const QColor winter_colour(0x30, 0x50, 0x90);
        // East is on the left, so the run's first sample is the left end and its last the right
        // end.
        const double left = axes.at(winter.runs.front().front().sun).x();
        const double right = axes.at(winter.runs.front().back().sun).x();
        // Recognised by colour, by a pen thinner than 0.15 of a unit and by both ends. Had the
        // line been cut at the ridge, its bounds would stop short of one of the ends.
        const bool drawn_over = std::any_of(rec.paths.begin(), rec.paths.end(), [&](const auto& path) {
            return path.first.color() == winter_colour && path.first.widthF() < 0.15 * axes.unit &&
                   std::fabs(path.second.left() - left) < 1.0 && std::fabs(path.second.right() - right) < 1.0;
        });
        QVERIFY(drawn_over);
    }

    void the_moon_is_drawn_when_the_scene_has_it_data()
    {
        QTest::addColumn<QDate>("date");
        // Rome on Italy's clocks: up at midnight, down in the morning, up again in the evening;
        // and the first day of 2026 the Moon does not rise, up only until it sets.
        QTest::newRow("rises and sets") << QDate(2026, 1, 3);
        const std::vector<MoonDay> days = moon_year({place("ROMA (RM)").lat, place("ROMA (RM)").long_}, 2026, italy());
        // The Moon rises some fifty minutes later from one day to the next, so about once a month
        // a date has no rising, and the search through a year finds one.
        const auto no_rise = std::find_if(days.begin(), days.end(), [](const MoonDay& d) { return !d.rise; });
        QTest::newRow("does not rise") << QDate(no_rise->date.year, no_rise->date.month, no_rise->date.day);
    }
    void the_moon_is_drawn_when_the_scene_has_it()
    {
        QFETCH(QDate, date);
        const CalendarDate d{date.year(), date.month(), date.day()};
        const DatiPaese& rome = place("ROMA (RM)");
        // The table is indexed like the sun's, from day 1 at index 0; the check of the date after
        // it guards that.
        const MoonDay table = moon_year({rome.lat, rome.long_}, d.year, italy())[std::size_t(day_number(d) - 1)];
        QCOMPARE(table.date, d);
        SkyScene s = scene("ROMA (RM)", d, true);
        auto has_text = [](const RecordingEngine& rec, const QString& t) {
            return std::any_of(rec.texts.begin(), rec.texts.end(), [&](const auto& x) { return x.second == t; });
        };
        // The custom dash is what tells the Moon's lines from the others. The first drawing below,
        // without the Moon, has to give none, which shows that the sun's lines don't use it.
        auto moon_lines = [](const RecordingEngine& rec) {
            return std::count_if(rec.paths.begin(), rec.paths.end(),
                                 [](const auto& x) { return x.first.style() == Qt::CustomDashLine; });
        };
        {
            RecordingDevice device;
            const RecordingEngine& without = device.record(draw_sky_path, s);
            QVERIFY(!has_text(without, QStringLiteral("Luna")));
            QCOMPARE(moon_lines(without), 0);
        }
        // On the same clock as scene() was asked for, so that the Moon's hours and the sun's can
        // be read side by side.
        s.moon = moon_path(s.observer, d, italy());
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_sky_path, s);
        const SkyAxes axes = sky_axes(RecordingDevice::area(), s);
        QVERIFY(has_text(rec, QStringLiteral("Luna")));  // the legend's
        QVERIFY(moon_lines(rec) >= 2);                   // the path and the legend's line
        // Its rising and setting where the sun's are written, as the Moon's table has them.
        for (const auto& [name, hours, azimuth] :
             {std::tuple{QStringLiteral("Sorge la luna "), table.rise, table.rise_azimuth},
              std::tuple{QStringLiteral("Tramonta la luna "), table.set, table.set_azimuth}}) {
            // Both the time and the azimuth have to be there. Without a rising or setting, hours
            // is empty and this is false without looking further.
            const bool written = hours && has_text(rec, name + QString::fromStdString(moon_time_text(*hours))) &&
                                 has_text(rec, QStringLiteral("azimut ") + azimuth_label(azimuth));
            // With a time, the words must be written; without one, both sides are false and this
            // passes, so the check that follows is the one that sees to it that nothing is
            // written.
            QVERIFY2(written == hours.has_value(), qPrintable(name));
            // No other time of the Moon's, and none at all on a day it does not rise.
            QVERIFY(std::none_of(rec.texts.begin(), rec.texts.end(), [&](const auto& x) {
                return x.second.startsWith(name) &&
                       (!hours || x.second != name + QString::fromStdString(moon_time_text(*hours)));
            }));
        }
        // A square at each of its clock's hours, its number beside; only where it is up.
        auto square_at = [&](const QPointF& c) {
            return std::any_of(rec.rects.begin(), rec.rects.end(), [&](const QRectF& r) {
                return QLineF(r.center(), c).length() < 0.01 && r.width() < axes.unit;
            });
        };
        QVERIFY(s.moon->hours.size() >= 6);
        for (const HourMark& h : s.moon->hours) {
            // The Moon's marks use the same point type as the sun's, so its position is found in
            // the member called sun.
            const QPointF c = axes.at(h.point.sun);
            QVERIFY2(square_at(c), qPrintable(QString::number(h.clock_hour)));
            QVERIFY(std::any_of(rec.texts.begin(), rec.texts.end(), [&](const auto& x) {
                return x.second == QString::number(h.clock_hour) && QLineF(x.first, c).length() < 2.5 * axes.unit;
            }));
        }
        // Without a rising, only the hours before it sets.
        if (!table.rise)
            for (const HourMark& h : s.moon->hours) QVERIFY(h.point.standard_hours < s.moon->set.point.standard_hours);
        // The sun's picture under it is still whole: its hours' dots and its rising.
        QVERIFY(has_text(rec, QStringLiteral("Alba ") + hours_text(s.sunrise.hours)));
        // Counts the small circles of the whole picture: one for each of the sun's hours. The
        // Moon's squares must neither add circles nor take any away.
        QCOMPARE(static_cast<std::size_t>(std::count_if(rec.ellipses.begin(), rec.ellipses.end(),
                                                        [&](const QRectF& r) { return r.width() < axes.unit; })),
                 s.hours.size());

        // The readout says where the Moon is at the moment read out, when it is up.
        SkyPathView view;
        view.set_scene(s);
        view.resize(900, 520);
        // The walk must meet both cases. A day with the Moon up throughout, or never, would leave
        // half of the checks below unused.
        bool up = false, down = false;
        // Stepping through the day with the keys: each readout ends with the Moon's place while it is up.
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Home);
        // Each key press moves to the next stop. At ten minutes a step a winter's day has well
        // under 200 of them, and the cap ends the loop should a key press not move on.
        for (int k = 0; k < 200 && view.current() + 1 < static_cast<int>(view.stops().size()); ++k) {
            const SkyPoint& q = view.stops()[std::size_t(view.current())].point;
            // moon_at takes standard time, whatever clock the picture shows, and gives nothing
            // while the Moon is down.
            const std::optional<SkyPoint> moon = moon_at(*s.moon, q.standard_hours);
            const QString words = view.readout();
            if (moon) {
                up = true;
                QVERIFY2(words.endsWith(
                             QStringLiteral(" · luna: azimut %1, altezza %2")
                                 .arg(azimuth_label(moon->sun.azimuth), degrees_label(moon->sun.apparent_altitude))),
                         qPrintable(words));
            } else {
                down = true;
                QVERIFY2(!words.contains(QStringLiteral("luna")), qPrintable(words));
            }
            QTest::keyClick(&view, Qt::Key_Right);
        }
        QVERIFY(up && down);
        QVERIFY(view.accessibleDescription().contains(QStringLiteral("; la luna ")));
    }

    void moon_labels_keep_clear_of_the_suns_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("mountains");
        // Near new moon the Moon rises and sets beside the sun; over the valley's mountains the
        // ground band is crowded too.
        QTest::newRow("Roma, new moon") << "ROMA (RM)" << QDate(2026, 1, 18) << false;
        QTest::newRow("Borgomezzavalle") << "BORGOMEZZAVALLE (VB)" << QDate(2026, 2, 12) << true;
    }
    void moon_labels_keep_clear_of_the_suns()
    {
        QFETCH(QString, entry);
        QFETCH(QDate, date);
        QFETCH(bool, mountains);
        const CalendarDate d{date.year(), date.month(), date.day()};
        SkyScene s = scene(entry.toLatin1().constData(), d, true);
        // Dereferenced at once, so a row marked as having mountains needs a place with a stored
        // profile.
        if (mountains) s.horizon_profile = horizon_profile(*stored_horizon(entry.toLatin1().constData()));
        s.moon = moon_path(s.observer, d, italy());
        // Makes sure first that the day has both events; otherwise the count of two Moon labels
        // below would fail for a reason that has nothing to do with the layout.
        QVERIFY(s.moon->rise.present && s.moon->set.present);
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_sky_path, s);
        std::vector<QRectF> sun, moon;
        for (std::size_t i = 0; i < rec.texts.size(); ++i) {
            const QString& t = rec.texts[i].second;
            // The space and the last letter matter: the Moon's label begins with "Tramonta", so it
            // does not match "Tramonto " and stays out of the sun's list.
            if (t.startsWith(QStringLiteral("Alba ")) || t.startsWith(QStringLiteral("Tramonto ")) ||
                t.contains(QStringLiteral("orizzonte")))
                sun.push_back(rec.text_boxes[i]);
            if (t.endsWith(QStringLiteral("la luna"), Qt::CaseInsensitive) || t.contains(QStringLiteral("la luna ")))
                moon.push_back(rec.text_boxes[i]);
        }
        // Sunrise, sunset and the ground's name. Exact counts keep the comparison below from
        // passing on an empty list after a change of wording. The azimuth lines belong to neither
        // list.
        QCOMPARE(sun.size(), std::size_t(3));
        QCOMPARE(moon.size(), std::size_t(2));
        for (const QRectF& m : moon)
            for (const QRectF& t : sun) QVERIFY(!m.intersects(t));
    }

    void screen_reader_hears_what_the_picture_shows()
    {
        SkyPathView view;
        view.set_scene(scene("ROMA (RM)", {2026, 6, 21}, true));
        const auto shown = year_table(module_, place("ROMA (RM)"), 2026, &*clock_);
        const AlmanacDay& d = shown[171];
        // Confirms the index before the day's values are used as the expected words.
        QCOMPARE(d.date, (CalendarDate{2026, 6, 21}));
        const QString text = view.accessibleDescription();
        const QString rise = QString::fromStdString(time_text(d.sunrise));
        const QString noon = QString::fromStdString(time_text(d.true_noon));
        const QString set = QString::fromStdString(time_text(d.sunset));
        QVERIFY2(text.startsWith(QStringLiteral("Percorso del sole il 21/06/2026: alba alle ") + rise +
                                 QStringLiteral(", azimut ")),
                 qPrintable(text));
        // Just the leading digit is asked for. At Rome's latitude of about 41.9° the midsummer
        // noon stands near 90 - 41.9 + 23.4 = 71.5°, so the altitude begins with 7.
        QVERIFY2(text.contains(QStringLiteral("; mezzogiorno vero alle ") + noon + QStringLiteral(", altezza 7")),
                 qPrintable(text));
        // The midsummer sunset lies north of west, a little over 300°, so its azimuth begins with
        // 30.
        QVERIFY2(text.contains(QStringLiteral("; tramonto alle ") + set + QStringLiteral(", azimut 30")),
                 qPrintable(text));
        // The Italian compass points for the same two azimuths: ovest gives the O of ONO.
        QVERIFY(text.contains(QStringLiteral("ENE")) && text.contains(QStringLiteral("ONO")));
        QVERIFY(text.endsWith(QStringLiteral("Orizzonte piatto.")));

        // Over the mountains: the direct sun's moments, or the day without any.
        const char* valley_entry = "BORGOMEZZAVALLE (VB)";
        const std::optional<Horizon> valley = stored_horizon(valley_entry);
        QVERIFY(valley);
        const DatiPaese& vp = place(valley_entry);
        const auto valley_days = year_table(module_, vp, 2026, &*clock_, &*valley);
        // Index 42 is 12 February, with direct sun for part of the day; index 354 is 21 December,
        // when the ridge hides the sun all day.
        const struct {
            std::size_t day;
            QString words;
        } valley_cases[] = {
            {42, QStringLiteral("; sole diretto dalle %1 alle %2, ")
                     .arg(QString::fromStdString(time_text(valley_days[42].direct_sun.first)),
                          QString::fromStdString(time_text(valley_days[42].direct_sun.last)))},
            {354, QStringLiteral("; il sole resta dietro i monti tutto il giorno.")},
        };
        for (const auto& c : valley_cases) {
            SkyScene v = sky_scene({vp.lat, vp.long_}, valley_days[c.day].date, day_times(valley_days[c.day]), italy());
            v.horizon_profile = horizon_profile(*valley);
            view.set_scene(std::move(v));
            QVERIFY2(view.accessibleDescription().contains(c.words), qPrintable(view.accessibleDescription()));
        }

        // Where the sun never sets, no sunrise or sunset is claimed.
        view.set_scene(sky_scene({78.2, 15.6}, {2026, 6, 21}, polar_noon(), standard_time_basis()));
        // The day's times carry the polar flag and the place is far north, so the description has
        // to say this in place of the two events.
        QVERIFY(view.accessibleDescription().contains(QStringLiteral("il sole non sorge e non tramonta")));

        YearChartView year;
        year.set_chart(year_chart(chart_days(shown), CalendarDate{2026, 6, 21}));
        const QString words = year.accessibleDescription();
        // min_element returns the first of equally short days, so with a tie the chart must name
        // the earliest too.
        const auto shortest = std::min_element(
            shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.day_length < b.day_length; });
        QVERIFY2(words.contains(QStringLiteral("giorno più corto il %1/12/2026, %2 di luce")
                                    .arg(shortest->date.day)
                                    .arg(QString::fromStdString(time_text(shortest->day_length)))),
                 qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("oggi, 21/06/2026, alba alle ") + rise), qPrintable(words));
    }

    void hover_and_keys_read_out_the_path()
    {
        SkyPathView view;
        view.set_scene(scene("ROMA (RM)", {2026, 6, 21}, true));
        view.resize(900, 520);
        view.show();
        // The view has to be on the screen at its final size before positions inside it are worked
        // out and mapped to global ones.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Built from the view's own rectangle, so that a computed position is the pixel where the
        // view draws it.
        const SkyAxes axes = sky_axes(QRectF(view.rect()), view.scene());
        // 12:00 on the clock is 11:00 standard time, a sample of the path.
        const SunPosition noon_clock = SunDay({2026, 6, 21}).at(view.scene().observer, 11.0);
        // Rounding to a whole pixel moves the pointer slightly off the path, so the view has to
        // settle on the nearest sample to say exactly 12:00.
        hover(view, axes.at(noon_clock).toPoint());
        QVERIFY2(view.readout().startsWith(QStringLiteral("12:00 · azimut ")), qPrintable(view.readout()));
        // The box in the picture is the one readout.
        QVERIFY(!QToolTip::isVisible());
        // High in the sky at the far left, away from the path: nothing is read out there and the
        // index is -1.
        hover(view, axes.plot.topLeft().toPoint() + QPoint(3, 3));
        QCOMPARE(view.current(), -1);

        // The keys: ten minutes a step, pausing at full hours and the day's events; a page to the
        // next full hour.
        const auto shown = year_table(module_, place("ROMA (RM)"), 2026, &*clock_);
        const AlmanacDay& d = shown[171];
        // At sunrise the disc's upper edge touches the horizon and its centre is still about a
        // quarter of a degree below, hence an altitude that begins with -0.
        const QString sunrise = QStringLiteral("Alba ") + QString::fromStdString(time_text(d.sunrise)) +
                                QStringLiteral(" · azimut ") + azimuth_label(d.directions.rise_azimuth) +
                                QStringLiteral(" · altezza -0,");
        struct Step {
            Qt::Key key;
            QString readout;  // how it starts
        };
        // The steps follow on from each other, starting at the path's first point. Left from 05:40
        // stops at the sunrise, since that event lies between 05:40 and 05:30, and the next page
        // goes on to 06:00 as the first full hour after it.
        const Step steps[] = {
            {Qt::Key_PageDown, QStringLiteral("06:00 · ")}, {Qt::Key_Right, QStringLiteral("06:10 · ")},
            {Qt::Key_Right, QStringLiteral("06:20 · ")},    {Qt::Key_Left, QStringLiteral("06:10 · ")},
            {Qt::Key_Left, QStringLiteral("06:00 · ")},     {Qt::Key_Left, QStringLiteral("05:50 · ")},
            {Qt::Key_Left, QStringLiteral("05:40 · ")},     {Qt::Key_Left, sunrise},
            {Qt::Key_PageDown, QStringLiteral("06:00 · ")}, {Qt::Key_PageDown, QStringLiteral("07:00 · ")},
            {Qt::Key_PageUp, QStringLiteral("06:00 · ")},
        };
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.current(), 0);
        // The path begins a little before sunrise, with the sun one degree below the horizon.
        QVERIFY(view.readout().contains(QStringLiteral("altezza -1,0°")));
        for (const Step& step : steps) {
            QTest::keyClick(&view, step.key);
            QVERIFY2(view.readout().startsWith(step.readout), qPrintable(step.readout + " / " + view.readout()));
        }
        // The steps ended at 06:00, and the path has no full hour before that, so a page back goes
        // to its first point.
        QTest::keyClick(&view, Qt::Key_PageUp);
        QCOMPARE(view.current(), 0);
        QTest::keyClick(&view, Qt::Key_End);
        // The path may consist of several runs; End goes to the last sample of the last one.
        const SkyRun& run = view.scene().day_path.back();
        QVERIFY(view.readout().startsWith(hours_text(run.back().clock_hours)));
        QVERIFY(view.accessibleName().endsWith(view.readout()));
    }

    void year_chart_marks_its_days()
    {
        const auto shown = year_table(module_, place("BARDONECCHIA (TO)"), 2024, &*clock_);
        const YearChart chart = year_chart(chart_days(shown), CalendarDate{2024, 2, 29});
        RecordingDevice device;
        const RecordingEngine& rec = device.record(draw_year_chart, chart);
        const YearAxes axes = year_axes(RecordingDevice::area(), chart);
        // A vertical line from sunrise to sunset at the middle of the day's column, and its words.
        struct Case {
            const char* why;
            int index;
            const char* words;
        };
        const Case cases[] = {
            {"shortest", chart.shortest, "Giorno più corto"},
            {"longest", chart.longest, "Giorno più lungo"},
        };
        for (const Case& c : cases) {
            // Asked before the index is used on the days, so a chart that found no such day fails
            // with its name.
            QVERIFY2(c.index >= 0, c.why);
            const ChartDay& d = chart.days[static_cast<std::size_t>(c.index)];
            // Column i runs from i to i + 1, so its middle is at i + 0.5.
            const double x = axes.x(c.index + 0.5);
            // The ends are compared in order: the line has to run from the sunrise to the sunset,
            // not the other way round.
            const bool line = std::any_of(rec.lines.begin(), rec.lines.end(), [&](const QLineF& l) {
                return std::fabs(l.x1() - x) < 0.01 && std::fabs(l.x2() - x) < 0.01 &&
                       std::fabs(l.y1() - axes.y(d.sunrise)) < 0.01 && std::fabs(l.y2() - axes.y(d.sunset)) < 0.01;
            });
            QVERIFY2(line, c.why);
            // The first five characters of the date are the day and month; the year is not
            // repeated in the chart.
            const QString second = date_text(d.date).left(5) + QStringLiteral(", ") +
                                   QString::fromStdString(time_text(d.day_length)) + QStringLiteral(" di luce");
            for (const QString& t : {QString::fromUtf8(c.words), second})
                QVERIFY2(
                    std::any_of(rec.texts.begin(), rec.texts.end(), [&](const auto& item) { return item.second == t; }),
                    qPrintable(t));
        }
        // Today: a line across the whole chart in its column.
        const double today = axes.x(59 + 0.5);
        QVERIFY(std::any_of(rec.lines.begin(), rec.lines.end(), [&](const QLineF& l) {
            return std::fabs(l.x1() - today) < 0.01 && std::fabs(l.y1() - axes.plot.top()) < 0.01 &&
                   std::fabs(l.y2() - axes.plot.bottom()) < 0.01;
        }));
        // Leap year: 366 columns, 31 December ends at the right edge.
        QCOMPARE(axes.days, 366);
        // Just inside the right edge lies the last column, 365 when counting from 0. A position
        // left of the plot gives -1 and not the first column.
        QCOMPARE(axes.day_at(axes.plot.right() - 0.01), 365);
        QCOMPARE(axes.day_at(axes.plot.left() - 1.0), -1);
    }

    void year_view_reads_out_a_day()
    {
        const auto shown = year_table(module_, place("ROMA (RM)"), 2026, &*clock_);
        YearChartView view;
        view.set_chart(year_chart(chart_days(shown), CalendarDate{2026, 3, 29}));
        view.resize(900, 520);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        struct Step {
            Qt::Key key;
            int day;  // index the readout then shows
        };
        // The first arrow shows today; paging moves a month; the ends stop.
        const Step steps[] = {{Qt::Key_Right, 87},  {Qt::Key_Right, 88}, {Qt::Key_PageDown, 118}, {Qt::Key_End, 364},
                              {Qt::Key_Right, 364}, {Qt::Key_Home, 0},   {Qt::Key_Left, 0}};
        for (const Step& s : steps) {
            QTest::keyClick(&view, s.key);
            QCOMPARE(view.current(), s.day);
        }
        QTest::keyClick(&view, Qt::Key_End);
        QTest::keyClick(&view, Qt::Key_Home);
        const AlmanacDay& first = shown.front();
        // The beginning of the readout is compared, so more words may follow the day's length.
        const QString expected =
            QStringLiteral("01/01/2026 · crepuscolo dalle %1 · alba %2 · tramonto %3 · %4 di luce")
                .arg(QString::fromStdString(time_text(first.civil.start)),
                     QString::fromStdString(time_text(first.sunrise)), QString::fromStdString(time_text(first.sunset)),
                     QString::fromStdString(time_text(first.day_length)));
        QVERIFY2(view.readout().startsWith(expected), qPrintable(view.readout()));
        // The screen reader is given the same words.
        QVERIFY(view.accessibleName().endsWith(view.readout()));

        // Hover: the column under the pointer.
        const YearAxes axes = year_axes(QRectF(view.rect()), view.chart());
        // A column in a view 900 wide is at most about 2.5 pixels across. Aiming at its middle
        // keeps the cut to whole pixels from slipping into the column before.
        hover(view, QPoint(static_cast<int>(axes.x(171.5)), static_cast<int>(axes.y(12.0))));
        QCOMPARE(view.current(), 171);
        QVERIFY(view.readout().startsWith(QStringLiteral("21/06/2026")));
        hover(view, QPoint(2, 2));
        QCOMPARE(view.current(), -1);

        // A click, or Return on the day read out, chooses it; the keys start from the chosen day.
        std::vector<CalendarDate> chosen;
        // Sender and receiver are in the same thread, so the function runs during the click or key
        // press and the list can be checked right after it.
        connect(&view, &YearChartView::day_chosen, &view, [&](const CalendarDate& d) { chosen.push_back(d); });
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(static_cast<int>(axes.x(171.5)), static_cast<int>(axes.y(12.0))));
        // Comparing with the whole list also shows that one click chooses once.
        QCOMPARE(chosen, (std::vector<CalendarDate>{{2026, 6, 21}}));
        QCOMPARE(view.chosen(), 171);
        view.set_chart(year_chart(chart_days(shown), CalendarDate{2026, 3, 29}));
        view.set_chosen(200);
        QTest::keyClick(&view, Qt::Key_Right);
        // As with today above, the first arrow shows the starting day itself; the second one moves
        // on to 201, which Return then chooses.
        QCOMPARE(view.current(), 200);
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(chosen.back(), (CalendarDate{2026, 7, 21}));
        view.set_chart(year_chart(chart_days(shown), CalendarDate{2026, 3, 29}));
        QTest::keyClick(&view, Qt::Key_PageDown);
        // 201 + 30: a page counts from the day just chosen, with no arrow needed first.
        QCOMPARE(view.current(), 231);
    }

    void png_is_written_whole_or_not_at_all()
    {
        QTemporaryDir dir;
        SkyPathView view;
        view.set_scene(scene("ROMA (RM)", {2026, 6, 21}, false));
        view.resize(640, 400);
        const QString path = dir.filePath(QStringLiteral("percorso.png"));
        QString error;
        QVERIFY2(view.save_image(path, &error), qPrintable(error));
        const QImage back(path);
        // The saved image has as many pixels as the view has on this screen, so a scaled display
        // multiplies the size.
        QCOMPARE(back.size(), QSize(640, 400) * view.devicePixelRatioF());

        // Drawn at twice the scale, twice the pixels an inch, and the hatching alike: as many
        // lines across the ground (in winter, left of sunrise and its label).
        view.set_scene(scene("ROMA (RM)", {2026, 12, 21}, false));
        // 96 / 0.0254 is 3779.5, rounded to 3780, and 192 / 0.0254 is 7559.06, rounded to 7559.
        // That is why the second is not exactly twice the first.
        struct Scale {
            qreal ratio;
            int dots_per_metre;  // 96 and 192 dpi
        };
        // A folder apart from dir, as the last check of the test expects dir to hold a single
        // file.
        QTemporaryDir scaled_dir;
        int hatch_lines[2] = {0, 0};
        const Scale scales[] = {{1.0, 3780}, {2.0, 7559}};
        for (std::size_t k = 0; k < 2; ++k) {
            const QString file = scaled_dir.filePath(QStringLiteral("scala%1.png").arg(k));
            QVERIFY(save_png(view.image(scales[k].ratio), file, &error));
            const QImage image(file);
            QCOMPARE(image.size(), QSize(640, 400) * scales[k].ratio);
            QCOMPARE(image.dotsPerMeterX(), scales[k].dots_per_metre);
            QCOMPARE(image.dotsPerMeterY(), scales[k].dots_per_metre);
            // Along a row of the ground band left of the labels, the hatching's darker lines.
            const SkyAxes axes = sky_axes(QRectF(0, 0, 640, 400), view.scene());
            // The axes are in the view's units and the image in pixels, so each coordinate is
            // multiplied by the ratio. The row lies 0.3 of a unit above the plot's lower edge,
            // within the ground.
            const int y = static_cast<int>((axes.plot.bottom() - 0.3 * axes.unit) * scales[k].ratio);
            bool dark = false;
            for (int x = static_cast<int>((axes.plot.left() + 1) * scales[k].ratio);
                 x < static_cast<int>((axes.x(100.0) - axes.unit) * scales[k].ratio); ++x) {
                // A line may be several pixels wide, more so at twice the scale, so what counts is
                // the step from light to dark, once for each line.
                const bool now = qGray(image.pixel(x, y)) < 190;
                if (now && !dark) ++hatch_lines[k];
                dark = now;
            }
        }
        // The floor of 15 keeps two images without hatching from passing as equal. One line of
        // difference is allowed for a line cut at either end of the row.
        QVERIFY2(hatch_lines[0] >= 15 && std::abs(hatch_lines[0] - hatch_lines[1]) <= 1,
                 qPrintable(QStringLiteral("%1 and %2").arg(hatch_lines[0]).arg(hatch_lines[1])));

        // A failed save leaves the earlier file as it was and says why.
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray before = old.readAll();
        // Closed before the saves are tried: on Windows an open file can't simply be replaced, and
        // that could hide a save that would have overwritten it.
        old.close();
        struct Case {
            const char* why;
            QImage image;
            QString path;
        };
        // Three ways to fail: an empty image, a path whose folder is missing and a path that is
        // itself a folder. The first one aims at the good file, whose bytes are compared at the
        // end.
        const Case cases[] = {
            {"nothing to write over an earlier file", QImage(), path},
            {"a folder that does not exist", view.image(), dir.filePath(QStringLiteral("manca/percorso.png"))},
            {"a folder in the file's place", view.image(), dir.path()},
        };
        for (const Case& c : cases) {
            // Cleared each time, so that a message left by the case before can't stand in for one
            // that was not given.
            error.clear();
            QVERIFY2(!save_png(c.image, c.path, &error), c.why);
            QVERIFY2(error.startsWith(QStringLiteral("Impossibile salvare l'immagine")), c.why);
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
        // A failed save must not create the missing folder either.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("manca"))));
        // The listing also shows that no temporary file was left behind by the failed saves.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("percorso.png")});
    }
};

}  // namespace
}  // namespace solmira

// Supplies main() with the application object that widgets need. The file included next is
// generated by moc, because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(solmira::SkyViewsTest)
#include "sky_views_test.moc"
