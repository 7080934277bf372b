// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/sky_views.h"

#include "almanac/moon_text.h"
#include "engine/clock_text.h"

#include <QAccessible>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace solmira {
namespace {

// Two widgets show a picture, the sun's path over one day or a chart of the whole year, and read
// out in words the moment or day picked by pointer or keys. set_scene() and set_chart() store new
// data and then call reset(), which drops the old selection and sets a spoken description. Pointer
// and keys both end in select(), which keeps current_, repaints, tells screen readers and emits
// the readout. Painting draws the picture first, then the subclass's mark, then the readout box.
// Subclasses supply point_at(), mark() and words(), which all work on the same indices. The rest
// builds the Italian texts and makes and saves images.
QString time_words(float hours) { return QString::fromStdString(time_text(hours)); }

// Callers test d.known first; nothing here does. With no interval the times are not put into words
// at all.
QString direct_sun_words(const DirectSunTimes& d)
{
    if (d.intervals == 0) return QStringLiteral("nessun sole diretto");
    return QStringLiteral("sole diretto dalle %1 alle %2, %3 in tutto")
        .arg(time_words(d.first), time_words(d.last), time_words(d.hours));
}

// The readout in a box at the top left of the plot.
void draw_readout(QPainter& p, const QRectF& plot, double unit, const QString& text)
{
    QFont f = p.font();
    // Qt rejects a pixel size of zero or less, so a tiny unit such as 0.3, which rounds to 0,
    // still gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(unit))));
    p.setFont(f);
    const QFontMetricsF m(f);
    // The box is measured with the font just set on the painter, so the text fits with half a unit
    // to spare on either side. With a unit of 12 it starts 4.8 in from the plot's corner and is
    // 19.2 high.
    const QRectF r(plot.left() + 0.4 * unit, plot.top() + 0.4 * unit, m.horizontalAdvance(text) + unit, 1.6 * unit);
    p.setPen(QPen(Qt::black, 1));
    // Slightly transparent, so the picture under the box still shows faintly.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(r);
    p.drawText(r, Qt::AlignCenter, text);
}

// The next index for an arrow or paging key, or -2 when the key is not one of them.
int stepped(int current, int count, int page, int key)
{
    // An empty list has no index to give. The answer is -2 and not -1, because -1 passed to
    // select() clears the selection.
    if (count == 0) return -2;
    // With nothing selected, Left and Right show the first item, while paging counts from 0: a
    // page of 30 goes straight to 30, if there are that many. Steps are clamped and do not wrap,
    // so 5 back by 30 gives 0.
    const int from = current < 0 ? 0 : current;
    switch (key) {
        case Qt::Key_Left:
            return current < 0 ? 0 : std::max(0, from - 1);
        case Qt::Key_Right:
            return current < 0 ? 0 : std::min(count - 1, from + 1);
        case Qt::Key_PageUp:
            return std::max(0, from - page);
        case Qt::Key_PageDown:
            return std::min(count - 1, from + page);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return count - 1;
        default:
            return -2;
    }
}

// A screen reader follows the readout through the view's name, which it reads again when told.
void announce(QWidget& view, const QString& base, const QString& readout)
{
    view.setAccessibleName(readout.isEmpty() ? base : base + QStringLiteral(": ") + readout);
    // Sent after the name is set, because the reader fetches the name when the event arrives.
    QAccessibleEvent event(&view, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

const QString kSkyName = QStringLiteral("Percorso del sole");
const QString kYearName = QStringLiteral("L'anno in un colpo d'occhio");

}  // namespace

// One sentence built from optional clauses; set_scene() hands it to reset() as the accessible
// description. The sunrise clause ends in a semicolon and those after noon begin with one, so the
// noon clause joins up whichever of the others are there.
QString sky_description(const SkyScene& s)
{
    QString text = QStringLiteral("Percorso del sole il %1").arg(date_text(s.date));
    if (!s.caption.empty()) text += QStringLiteral(" a ") + QString::fromStdString(s.caption);
    text += QStringLiteral(": ");
    if (s.sunrise.present)
        text += QStringLiteral("alba alle %1, azimut %2; ")
                    .arg(hours_text(s.sunrise.hours), azimuth_label(s.sunrise.azimuth));
    else
        text += QStringLiteral("il sole non sorge e non tramonta; ");
    text += QStringLiteral("mezzogiorno vero alle %1, altezza %2")
                .arg(hours_text(s.noon.hours), degrees_label(s.noon.point.sun.apparent_altitude));
    if (s.sunset.present)
        text += QStringLiteral("; tramonto alle %1, azimut %2")
                    .arg(hours_text(s.sunset.hours), azimuth_label(s.sunset.azimuth));
    // Direct sun that is not known adds nothing, which keeps it apart from a known day with no
    // interval.
    if (s.direct_sun.known)
        text += s.direct_sun.intervals == 0 ? QStringLiteral("; il sole resta dietro i monti tutto il giorno")
                                            : QStringLiteral("; ") + direct_sun_words(s.direct_sun);
    // Rise and set are tested separately: a day with only one of them names that one, and a day
    // with neither says so.
    if (s.moon) {
        const auto moon_event = [](const MoonMark& e) {
            return QStringLiteral("alle %1, azimut %2")
                .arg(QString::fromStdString(moon_time_text(e.clock_hours)), azimuth_label(e.azimuth));
        };
        QStringList moon;
        if (s.moon->rise.present) moon.append(QStringLiteral("sorge ") + moon_event(s.moon->rise));
        if (s.moon->set.present) moon.append(QStringLiteral("tramonta ") + moon_event(s.moon->set));
        text += QStringLiteral("; la luna ") +
                (moon.isEmpty() ? QStringLiteral("non sorge e non tramonta") : moon.join(QStringLiteral(" e ")));
    }
    text += s.horizon_profile.empty() ? QStringLiteral(". Orizzonte piatto.") : QStringLiteral(".");
    return text;
}

QString year_description(const YearChart& c)
{
    QString text = QStringLiteral("Notte, crepuscolo civile e giorno nell'anno %1").arg(c.year);
    if (!c.caption.empty()) text += QStringLiteral(" a ") + QString::fromStdString(c.caption);
    // Returns a copy of the day. The index must be in range, so shortest and today are tested for
    // being negative before use; longest relies on the test of shortest.
    auto day = [&](int i) { return c.days[static_cast<std::size_t>(i)]; };
    if (c.shortest >= 0)
        text += QStringLiteral(": giorno più corto il %1, %2 di luce; giorno più lungo il %3, %4 di luce")
                    .arg(date_text(day(c.shortest).date), time_words(day(c.shortest).day_length),
                         date_text(day(c.longest).date), time_words(day(c.longest).day_length));
    if (c.direct_sun) {
        // Counts only days whose direct sun is known and has no interval.
        const auto dark = std::count_if(c.days.begin(), c.days.end(), [](const ChartDay& d) {
            return d.direct_sun.known && d.direct_sun.intervals == 0;
        });
        text += dark == 0 ? QStringLiteral("; sole diretto ogni giorno")
                          : QStringLiteral("; %1 giorni senza sole diretto").arg(dark);
    }
    if (c.today >= 0) {
        // day() returns a temporary; binding it to a const reference keeps it alive to the end of
        // this block.
        const ChartDay& d = day(c.today);
        text += QStringLiteral("; oggi, %1, ").arg(date_text(d.date));
        text += d.polar
                    ? QStringLiteral("il sole non sorge o non tramonta")
                    : QStringLiteral("alba alle %1, tramonto alle %2").arg(time_words(d.sunrise), time_words(d.sunset));
    }
    return text + QLatin1Char('.');
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure on
// the way leaves an existing picture as it was.
bool save_png(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    // Returns false so each check can return it directly; error may be null. The reason is passed
    // in as finished text, so it is taken before the writing is cancelled.
    auto fail = [&](const QString& why) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("Impossibile salvare l'immagine %1: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    // Tested before opening, so an empty image never touches the disk.
    if (image.isNull()) return fail(QStringLiteral("immagine vuota"));
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    if (!image.save(&file, "PNG")) return fail(QStringLiteral("scrittura non riuscita"));
    if (!file.commit()) return fail(file.errorString());
    return true;
}

PictureView::PictureView(const QString& object_name, const QString& name, int page, QWidget* parent)
    : QWidget(parent), name_(name), page_(page)
{
    setObjectName(object_name);
    setAccessibleName(name_);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // readout.
    setMouseTracking(true);
}

// size is in logical pixels: 400 by 300 at scale 2 makes 800 by 600 real pixels, while a painter
// still works in 400 by 300.
QImage picture_canvas(const QSize& size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A PNG says how many pixels an inch it holds: a picture drawn at twice the scale, twice 96.
    const int dots_per_metre = static_cast<int>(std::lround(96.0 * scale / 0.0254));
    // At scale 1 this is 3780 dots a metre, at scale 2 it is 7559.
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    image.fill(Qt::white);
    return image;
}

// Draws the bare picture: the mark and the readout box are added only in paintEvent(), so a
// selection never shows in the image.
QImage PictureView::image(qreal scale) const
{
    QImage image = picture_canvas(size(), scale);
    QPainter p(&image);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}

// Call it after the new data is stored. It sets current_ directly, since select(-1) would return
// early when nothing was selected and leave the name and picture unrefreshed. It does not emit
// readout_changed.
void PictureView::reset(const QString& description)
{
    current_ = -1;
    announce(*this, name_, {});
    setAccessibleDescription(description);
    update();
}

void PictureView::select(int index)
{
    // Pointer moves call this constantly; the early return avoids a repaint and a repeated
    // announcement while the same item stays selected. An index of -1 clears the selection.
    if (index == current_) return;
    current_ = index;
    update();
    announce(*this, name_, readout());
    emit readout_changed(readout());
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF area(rect());
    draw(p, area);
    // mark() and words() index their lists directly, so they must not be reached without a
    // selection.
    if (current_ < 0) return;
    const Frame f = mark(p, area, current_);
    draw_readout(p, f.plot, f.unit, readout());
}

// The readout's box in the picture is the one readout: no tooltip besides it.
void PictureView::mouseMoveEvent(QMouseEvent* event) { select(point_at(event->position())); }

void PictureView::leaveEvent(QEvent*) { select(-1); }

void PictureView::keyPressEvent(QKeyEvent* event)
{
    const int next = stepped(current_, count(), page_, event->key());
    // The base handler ignores the event, which lets the parent widget have the key.
    if (next == -2) return QWidget::keyPressEvent(event);
    select(next);
}

SkyPathView::SkyPathView(QWidget* parent) : PictureView(QStringLiteral("sky_path"), kSkyName, 12, parent) {}

// Merges path samples, full hours and events into one list ordered by time, so that index steps
// are steps in time. The scene is stored first because event stops keep pointers into scene_;
// replacing it makes them stale, hence the list is rebuilt here each time.
void SkyPathView::set_scene(SkyScene scene)
{
    scene_ = std::move(scene);
    stops_.clear();
    for (const SkyRun& run : scene_.day_path)
        for (const SkyPoint& q : run) {
            Stop sample;
            sample.point = q;
            stops_.push_back(sample);
        }
    for (const HourMark& h : scene_.hours) {
        // A full hour that is a sample already takes the sample's place.
        const auto same = std::find_if(stops_.begin(), stops_.end(), [&](const Stop& x) {
            // Times are computed fractions, so they are compared within a millionth of an hour,
            // about 4 milliseconds.
            return std::fabs(x.point.standard_hours - h.point.standard_hours) < 1e-6;
        });
        if (same != stops_.end())
            same->full_hour = true;
        else
            stops_.push_back({h.point, nullptr, QString(), true});
    }
    for (const auto& [e, name] : {std::pair{&scene_.sunrise, QStringLiteral("Alba")},
                                  std::pair{&scene_.noon, QStringLiteral("Mezzogiorno vero")},
                                  std::pair{&scene_.sunset, QStringLiteral("Tramonto")},
                                  std::pair{&scene_.first_direct, QStringLiteral("Primo sole diretto")},
                                  std::pair{&scene_.last_direct, QStringLiteral("Ultimo sole diretto")}})
        if (e->present) stops_.push_back({e->point, e, name});
    // Order follows standard_hours, the scale the key steps and the Moon lookup also use, not the
    // clock hours shown in words. The stable sort keeps a sample or full hour ahead of an event at
    // the same time.
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const Stop& a, const Stop& b) { return a.point.standard_hours < b.point.standard_hours; });
    reset(sky_description(scene_));
}

void SkyPathView::draw(QPainter& p, const QRectF& area) const { draw_sky_path(p, area, scene_); }

PictureView::Frame SkyPathView::mark(QPainter& p, const QRectF& area, int index) const
{
    // Computed from the same area and scene as the picture, so the ring lands on the drawn path.
    const SkyAxes axes = sky_axes(area, scene_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, std::max(1.0, 0.15 * axes.unit)));
    p.setBrush(Qt::NoBrush);
    const SkyPoint& q = stops_[static_cast<std::size_t>(index)].point;
    p.drawEllipse(axes.at(q.sun), 0.7 * axes.unit, 0.7 * axes.unit);
    // The Moon at the same moment, in a square as its marks are.
    if (const std::optional<SkyPoint> moon = moon_now(q)) {
        const QPointF c = axes.at(moon->sun);
        const double d = 0.6 * axes.unit;
        p.drawRect(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    }
    return {axes.plot, axes.unit};
}

int SkyPathView::point_at(const QPointF& at) const
{
    const SkyAxes axes = sky_axes(QRectF(rect()), scene_);
    int nearest = -1;
    // Starts at the largest double, so an empty list ends above the limit below and gives -1.
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const QPointF d = axes.at(stops_[i].point.sun) - at;
        // Squared distances are enough for comparing. The limit is therefore squared too: two
        // units, so with a unit of 12 a stop counts within 24 pixels, or 576 squared. On a tie the
        // earlier stop wins.
        const double dd = d.x() * d.x() + d.y() * d.y();
        if (dd < best) best = dd, nearest = static_cast<int>(i);
    }
    // Only near the path: elsewhere the pointer is over the sky, not over a moment.
    return best > 4.0 * axes.unit * axes.unit ? -1 : nearest;
}

std::optional<SkyPoint> SkyPathView::moon_now(const SkyPoint& sun) const
{
    if (!scene_.moon) return std::nullopt;
    return moon_at(*scene_.moon, sun.standard_hours);
}

// An event stop shows the event's own time and azimuth, any other stop those of its point; the
// altitude comes from the point in both cases.
QString SkyPathView::words(int index) const
{
    const Stop& stop = stops_[static_cast<std::size_t>(index)];
    const SkyPoint& q = stop.point;
    const QString sun =
        stop.event
            ? QStringLiteral("%1 %2 · azimut %3 · altezza %4")
                  .arg(stop.name, hours_text(stop.event->hours), azimuth_label(stop.event->azimuth),
                       degrees_label(q.sun.apparent_altitude))
            : QStringLiteral("%1 · azimut %2 · altezza %3")
                  .arg(hours_text(q.clock_hours), azimuth_label(q.sun.azimuth), degrees_label(q.sun.apparent_altitude));
    const std::optional<SkyPoint> moon = moon_now(q);
    if (!moon) return sun;
    return sun + QStringLiteral(" · luna: azimut %1, altezza %2")
                     .arg(azimuth_label(moon->sun.azimuth), degrees_label(moon->sun.apparent_altitude));
}

// Stops are unevenly spaced in time, so arrows and paging go by hours here rather than by index as
// in the base class.
void SkyPathView::keyPressEvent(QKeyEvent* event)
{
    constexpr double kStepHours = 10.0 / 60.0;
    const int n = count();
    const int key = event->key();
    // Home, End and other keys go to the base class, as does everything when there are no stops.
    if (n == 0 || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_PageUp && key != Qt::Key_PageDown))
        return PictureView::keyPressEvent(event);
    const int here = current();
    if (here < 0) return select(0);
    const bool forward = key == Qt::Key_Right || key == Qt::Key_PageDown;
    const bool by_hours = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const double from = stops_[static_cast<std::size_t>(here)].point.standard_hours;
    // Ten minutes on, stopping at a full hour or an event on the way; a page, to the next full hour.
    int i = here;
    // Starting at 9:00 with samples every five minutes, Right passes 9:05 and stops at 9:10, but
    // an event at 9:06 would stop it sooner. Paging ignores events and runs on to 10:00. If
    // nothing stops the walk, it ends on the first or last stop.
    while (forward ? i + 1 < n : i > 0) {
        i += forward ? 1 : -1;
        const Stop& s = stops_[static_cast<std::size_t>(i)];
        if (s.full_hour) break;
        if (by_hours) continue;
        // The small allowance keeps a sample exactly ten minutes away from being missed through
        // rounding.
        if (s.event || std::fabs(s.point.standard_hours - from) >= kStepHours - 1e-6) break;
    }
    select(i);
}

// The page of 30 days is repeated in keyPressEvent() for the first key press; change both
// together.
YearChartView::YearChartView(QWidget* parent) : PictureView(QStringLiteral("year_chart"), kYearName, 30, parent) {}

// chosen_ is kept across charts, so it may lie beyond the new one; keyPressEvent() checks it
// against count() before using it.
void YearChartView::set_chart(YearChart chart)
{
    chart_ = std::move(chart);
    reset(year_description(chart_));
}

void YearChartView::draw(QPainter& p, const QRectF& area) const { draw_year_chart(p, area, chart_); }

PictureView::Frame YearChartView::mark(QPainter& p, const QRectF& area, int index) const
{
    const YearAxes axes = year_axes(area, chart_);
    // Half a day on puts the line in the middle of the day's column: day 0 is marked at 0.5.
    const double x = axes.x(index + 0.5);
    p.setPen(QPen(Qt::white, std::max(1.0, 0.12 * axes.unit)));
    p.drawLine(QPointF(x, axes.plot.top()), QPointF(x, axes.plot.bottom()));
    return {axes.plot, axes.unit};
}

int YearChartView::point_at(const QPointF& at) const
{
    const YearAxes axes = year_axes(QRectF(rect()), chart_);
    // words() and choose() index the days directly, so an empty chart must give -1 even with the
    // pointer inside the plot.
    return axes.plot.contains(at) && !chart_.days.empty() ? axes.day_at(at.x()) : -1;
}

// The parts run in the order of the day, which is why the start and end of twilight are written
// apart, around sunrise and sunset.
QString YearChartView::words(int index) const
{
    const ChartDay& d = chart_.days[static_cast<std::size_t>(index)];
    QString text = date_text(d.date);
    if (d.has_twilight) text += QStringLiteral(" · crepuscolo dalle %1").arg(time_words(d.twilight_start));
    if (d.polar)
        text += QStringLiteral(" · il sole non sorge o non tramonta");
    else
        text += QStringLiteral(" · alba %1 · tramonto %2 · %3 di luce")
                    .arg(time_words(d.sunrise), time_words(d.sunset), time_words(d.day_length));
    if (d.has_twilight) text += QStringLiteral(" · crepuscolo fino alle %1").arg(time_words(d.twilight_end));
    if (d.direct_sun.known) text += QStringLiteral(" · ") + direct_sun_words(d.direct_sun);
    return text;
}

void YearChartView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const int n = count();
    // With no day selected these keys choose nothing and fall through to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && current() >= 0)
        return choose(current());
    // The first arrow or page shows the chosen day, else today, and moves on from there.
    const int start = chosen_ >= 0 && chosen_ < n ? chosen_ : chart_.today >= 0 ? chart_.today : 0;
    // If the start is day 171, an arrow shows 171, Page Down 201 and Page Up 141. From day 350 of
    // 365, Page Down is held at 364.
    if (current() < 0 && n > 0) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) return select(start);
        if (key == Qt::Key_PageUp) return select(std::max(0, start - 30));
        if (key == Qt::Key_PageDown) return select(std::min(n - 1, start + 30));
    }
    PictureView::keyPressEvent(event);
}

void YearChartView::mousePressEvent(QMouseEvent* event)
{
    // Another button, or a click outside the plot, gives -1 and is left to the base class.
    const int index = event->button() == Qt::LeftButton ? point_at(event->position()) : -1;
    if (index < 0) return PictureView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Hovering has often selected this day already, and select() then does nothing; choose() still
    // reports the click.
    select(index);
    choose(index);
}

void YearChartView::choose(int index)
{
    // Recorded before the signal, so a slot that comes back into this view already finds the new
    // choice. The index must be valid.
    chosen_ = index;
    emit day_chosen(chart_.days[static_cast<std::size_t>(index)].date);
}

}  // namespace solmira
