// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the window after a calculation into a PNG, for the README; with TABLE.png, the year's
// table of that calculation too, and with TABLE.pdf its pages.
//   screenshot OUT.png [TABLE.png [TABLE.pdf]]
//   screenshot --pictures PATH.png YEAR.png
//   screenshot --valley PATH.png YEAR.png
//   screenshot --day ENTRY YYYY MM DD PATH.png YEAR.png
//   screenshot --day-moon ENTRY YYYY MM DD PATH.png PATH@2x.png
//   screenshot --relief TILES_FOLDER OUT.png
//   screenshot --moon MONTH.png WINDOW.png
// The second form draws the sun's path and the year chart for Roma, on Italy's clocks; the third
// the same for Borgomezzavalle at the winter solstice, over its mountains; the fourth for any
// comune and day, over the comune's embedded horizon when it has one. The fifth draws the relief
// map around Viganella, Borgomezzavalle's localities marked, from the tiles of the folder, at the
// screen's scale (QT_SCALE_FACTOR=2 for 200 %). The sixth draws the Moon's January 2026 for Roma,
// and the year's window of 3 January 2026 with its "Luna" tab shown.
// Run with QT_QPA_PLATFORM=offscreen. The date and comune are fixed so the picture is stable.

#include "almanac/year_pictures.h"
#include "almanac/year_table.h"
#include "catalogue/qt_resources.h"
#include "catalogue/text_conversion.h"
#include "core/toolkit.h"
#include "data/loader.h"
#include "data/localities.h"
#include "engine/clock_offsets.h"
#include "sky/sky_scene.h"
#include "terrain/horizon_store.h"
#include "ui/main_window/frm_solmira.h"
#include "ui/pictures/moon_views.h"
#include "ui/pictures/relief_view.h"
#include "ui/pictures/sky_views.h"
#include "ui/year_window/table_window.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The window has the list; the pictures need only the tables.
class NoList : public solmira::EntrySink {
public:
    void append_entry(std::string_view) override {}
};

// The comune of an entry of the window's list: its record (the list's row + 1; 0 when it is not
// listed), the tables loaded as the window loads them, and how many entries the list holds.
struct Listed {
    int record = 0;
    int entries = 0;
    const solmira::Module1* module = nullptr;
    const solmira::DatiPaese* place = nullptr;
};

Listed listed_commune(const QString& entry)
{
    using namespace solmira;
    WindowServices s = default_services();
    frm_solmira window(s);
    window.Form_Load();
    const auto* list = window.findChild<QComboBox*>(QStringLiteral("cmb_paesi"));
    Listed listed{list->findText(entry) + 1, list->count()};
    if (listed.record == 0) return listed;
    static Module1 module;
    NoList quiet;
    QtResources resources;
    carica_dati(module, quiet, resources);
    listed.module = &module;
    listed.place = &module.tab_paesi[listed.record];
    return listed;
}

// The sun's path on day and the year chart for entry, on Italy's clocks; with_horizon, over the
// comune's embedded horizon (its mountains' outline and its direct sun), which it must have when
// horizon_needed. with_moon: the path with the Moon's, at 100 % and at 200 % instead of the chart.
int pictures(const QString& path_png, const QString& year_png, const QString& entry, solmira::CalendarDate day,
             bool with_horizon, bool horizon_needed = true, bool with_moon = false)
{
    using namespace solmira;
    const Listed listed = listed_commune(entry);
    if (listed.record == 0) return 1;
    const Module1& module = *listed.module;
    const DatiPaese& place = *listed.place;
    const int index = listed.record - 1;
    const ClockOffsets clock(QtResources().fetch("ore", "stringa"));
    std::optional<Horizon> horizon;
    if (with_horizon) {
        for (StoredHorizon& h : decode_horizons(QtResources().fetch("orizzonti", "stringa")))
            if (h.record == index + 1) horizon = std::move(h.horizon);
        if (!horizon && horizon_needed) return 1;
    }
    const Horizon* over = horizon ? &*horizon : nullptr;
    const std::vector<AlmanacDay> shown = year_table(module, place, day.year, &clock, over);
    const AlmanacDay& chosen = shown[static_cast<std::size_t>(day_number(day) - 1)];
    SkyScene scene = sky_scene({place.lat, place.long_}, day, day_times(chosen), place_clock_basis(clock, place));
    if (horizon) scene.horizon_profile = horizon_profile(*horizon);
    if (with_moon) scene.moon = moon_path({place.lat, place.long_}, day, place_clock_basis(clock, place));
    const std::string name = program_text(entry);
    scene.caption = name + ", " + date_text(day).toStdString() + ", ora dell'orologio";
    YearChart chart = year_chart(chart_days(shown), day);
    chart.caption = name + ", anno " + std::to_string(day.year) + ", ora dell'orologio";

    SkyPathView path;
    path.set_scene(scene);
    path.resize(path.sizeHint());
    YearChartView year;
    year.set_chart(chart);
    year.resize(year.sizeHint());
    QString error;
    if (with_moon) {
        if (!path.save_image(path_png, &error) || !save_png(path.image(2.0), year_png, &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    if (!path.save_image(path_png, &error) || !year.save_image(year_png, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

int relief(const QString& folder, const QString& out)
{
    using namespace solmira;
    const Listed listed = listed_commune(QStringLiteral("BORGOMEZZAVALLE (VB)"));
    if (listed.record == 0) return 1;
    const DatiPaese& place = *listed.place;
    QFile file(QStringLiteral(":/texts/LOCALITA"));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray text = file.readAll();
    const std::vector<Locality> localities =
        read_localities(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), listed.entries);
    const auto viganella =
        std::find_if(localities.begin(), localities.end(), [](const Locality& l) { return l.name == "Viganella"; });
    if (viganella == localities.end()) return 1;
    const std::vector<ReliefMark> marks =
        commune_marks(QStringLiteral("Borgomezzavalle"), place.lat, place.long_, listed.record, localities);
    ReliefView view(folder_tiles(folder));
    view.resize(720, 560);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &ReliefView::drawn, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    view.show_place(viganella->latitude, viganella->longitude, marks);
    if (loop.exec() != 0) return 1;
    return save_png(view.image(view.devicePixelRatioF()), out) ? 0 : 1;
}

// The year's window of today, with its "Luna" tab shown; the Moon's month of month too.
int moon(const QString& month_png, const QString& window_png, QDate today)
{
    using namespace solmira;
    WindowServices s = default_services();
    s.today = [today] { return today; };
    frm_solmira window(s);
    window.Form_Load();
    auto* list = window.findChild<QComboBox*>(QStringLiteral("cmb_paesi"));
    list->setCurrentIndex(list->findText(QStringLiteral("ROMA (RM)")));
    window.findChild<QPushButton*>(QStringLiteral("Cmd_calcola"))->click();
    window.findChild<QPushButton*>(QStringLiteral("cmd_tabella"))->click();
    QApplication::processEvents();
    auto* table = window.findChild<TableWindow*>(QStringLiteral("frm_tabella"));
    if (!table) return 1;
    auto* tabs = table->findChild<QTabWidget*>(QStringLiteral("tab_viste"));
    tabs->setCurrentIndex(tabs->count() - 1);
    QApplication::processEvents();
    auto* shown = table->findChild<MoonMonthView*>();
    if (!shown || !table->grab().save(window_png)) return 1;
    // The month on its own, at the size it asks for.
    MoonMonthView month;
    month.resize(month.sizeHint());
    month.set_days(shown->month_days(), QStringLiteral("Roma (RM), ora solare (UTC+1)"));
    month.set_month(today.month());
    QString error;
    if (!month.save_image(month_png, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--pictures"))
        return pictures(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QStringLiteral("ROMA (RM)"),
                        solmira::CalendarDate{2026, 4, 20}, false);
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--valley"))
        return pictures(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QStringLiteral("BORGOMEZZAVALLE (VB)"), solmira::CalendarDate{2026, 12, 21}, true);
    if (argc == 8 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--day"))
        return pictures(QString::fromLocal8Bit(argv[6]), QString::fromLocal8Bit(argv[7]),
                        QString::fromLocal8Bit(argv[2]),
                        solmira::CalendarDate{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])}, true, false);
    if (argc == 8 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--day-moon"))
        return pictures(
            QString::fromLocal8Bit(argv[6]), QString::fromLocal8Bit(argv[7]), QString::fromLocal8Bit(argv[2]),
            solmira::CalendarDate{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])}, true, false, true);
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--relief"))
        return relief(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--moon"))
        return moon(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QDate(2026, 1, 3));
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr,
                     "usage: screenshot OUT.png [TABLE.png [TABLE.pdf]] | --pictures|--valley PATH.png "
                     "YEAR.png | --day ENTRY YYYY MM DD PATH.png YEAR.png | --day-moon ENTRY YYYY MM DD PATH.png "
                     "PATH@2x.png | --relief TILES_FOLDER OUT.png | "
                     "--moon MONTH.png WINDOW.png\n");
        return 2;
    }
    solmira::WindowServices s = solmira::default_services();
    s.today = [] { return QDate(2026, 6, 21); };
    solmira::frm_solmira window(s);
    window.Form_Load();
    auto* list = window.findChild<QComboBox*>(QStringLiteral("cmb_paesi"));
    list->setCurrentIndex(list->findText(QStringLiteral("ROMA (RM)")));
    window.findChild<QPushButton*>(QStringLiteral("Cmd_calcola"))->click();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) return 1;
    if (argc >= 3) {
        // The year's table of the same calculation.
        window.findChild<QPushButton*>(QStringLiteral("cmd_tabella"))->click();
        QApplication::processEvents();
        auto* table = window.findChild<solmira::TableWindow*>(QStringLiteral("frm_tabella"));
        if (!table || !table->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
        if (argc == 4 && !table->write_pdf(QString::fromLocal8Bit(argv[3]))) return 1;
    }
    return 0;
}
