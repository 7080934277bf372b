// SPDX-License-Identifier: GPL-3.0-or-later
// Start-to-ready time and peak memory of the real window beside three reference windows, each in
// fresh processes, alternating, in one run:
//   bare     - an empty Qt window of the same size;
//   floor    - the "content floor": a window that shows the same background, pictures, labels and
//              fonts (those of the fields, the list and the buttons on labels of their own),
//              decoded and drawn the same way, with no data, no controls and no commune list;
//   controls - the content floor with the real kinds of control in place of those labels: three
//              line edits, the editable list with its view and the three buttons, all empty.
// The clock runs from spawning the process to its ready state, not to its exit: the window shown
// and painted, the load done, and on X11 the last frame taken in by the display server (a round
// trip), since a window that paints once would otherwise stop its clock with its only frame still
// queued. Peak memory is read there too.
//
//   startup_bench [runs]                   - the comparison (default 21 runs of each)
//   startup_bench real|bare|floor|controls - one child run (used by the comparison)

#include "ui/frm_solmira.h"
#include "ui/layout_fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>

#ifdef SOLMIRA_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using solmira::Face;
using solmira::layout_font;

class Floor : public QWidget {
public:
    explicit Floor(bool with_controls) : background_(QStringLiteral(":/pictures/sky.jpg"))
    {
        setGeometry(145, 29, 781, 586);
        setFixedSize(781, 586);
        struct Picture {
            QRect geometry;
            const char* file;
        };
        for (const Picture& p : {Picture{{56, 56, 145, 121}, ":/pictures/sorge.gif"},
                                 Picture{{264, 80, 150, 103}, ":/pictures/mezz.gif"},
                                 Picture{{488, 56, 177, 123}, ":/pictures/tram.gif"}}) {
            auto* l = new QLabel(this);
            l->setGeometry(p.geometry);
            l->setPixmap(QPixmap(QString::fromLatin1(p.file)));
            l->setScaledContents(true);
        }
        auto* frame = new QFrame(this);
        frame->setGeometry(72, 288, 593, 145);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        frame->setBackgroundRole(QPalette::Highlight);
        frame->setAutoFillBackground(true);
        struct Text {
            QRect geometry;
            const char* text;
            QFont font;
        };
        const QFont heading = layout_font(Face::Verdana, 19, true);
        const QFont time = layout_font(Face::Verdana, 21, true);
        const QFont small_italic = layout_font(Face::MsSansSerif, 16, false, true);
        const Text texts[] = {
            {{96, 8, 521, 49}, "S O L M I R A       D E L       S O L E", layout_font(Face::ArialNarrow, 24, true)},
            {{80, 208, 97, 25}, "Sorge", heading},
            {{280, 208, 145, 25}, "Mezzogiorno", heading},
            {{520, 208, 121, 25}, "Tramonta", heading},
            {{80, 240, 105, 33}, "00:00", time},
            {{304, 240, 105, 33}, "00:00", time},
            {{536, 240, 105, 33}, "00:00", time},
            {{96, 376, 89, 25}, "Anno", heading},
            {{96, 344, 89, 25}, "Mese", heading},
            {{96, 312, 89, 25}, "Giorno", heading},
            {{328, 304, 329, 25}, "L O  C  A  L  I  T  A'", heading},
            {{336, 328, 313, 25}, "T  U  T  T  I     I      C  O  M  U  N  I", small_italic},
            {{344, 352, 313, 25}, "I T A L I A N I", small_italic},
            {{72, 504, 657, 57}, "Imposta la data,  seleziona una localita,  clicca su calcola ",
             layout_font(Face::Verdana, 19, true, true)},
        };
        for (const Text& t : texts) label(t.geometry, QString::fromLatin1(t.text), t.font);
        const QFont field_font = layout_font(Face::MsSansSerif, 18, true);
        const QFont list_font = layout_font(Face::Verdana, 15, true);
        const QString prompt = QStringLiteral(" Selezionare un paese");
        if (!with_controls) {
            // The texts of the fields, the list and the buttons, in their fonts, as labels.
            label({192, 312, 65, 27}, QStringLiteral("22"), field_font);
            label({296, 376, 345, 26}, prompt, list_font);
            label({248, 448, 121, 41}, QStringLiteral("Calcola"), field_font);
            return;
        }
        const QDate today = QDate::currentDate();
        const int fields[][2] = {{312, today.day()}, {344, today.month()}, {376, today.year()}};
        for (const auto& [top, value] : fields) {
            auto* field = new QLineEdit(QString::number(value), this);
            field->setGeometry(192, top, 65, 27);
            field->setFont(field_font);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        auto* list = new QComboBox(this);
        list->setGeometry(296, 376, 345, 26);
        list->setFont(list_font);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* view = new QListView(list);
        view->setUniformItemSizes(true);
        list->setView(view);
        list->setEditText(prompt);
        const QString buttons[] = {QStringLiteral("Calcola"), QStringLiteral("Mappa"), QStringLiteral("Tabella")};
        for (int i = 0; i < 3; ++i) {
            auto* button = new QPushButton(buttons[i], this);
            button->setGeometry(248 + 144 * i, 448, 121, 41);
            button->setFont(field_font);
            button->setVisible(i == 0);  // the other two stay hidden until a calculation
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, background_);
    }

private:
    void label(QRect geometry, const QString& text, const QFont& font)
    {
        auto* l = new QLabel(text, this);
        l->setGeometry(geometry);
        l->setFont(font);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    QPixmap background_;
};

long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void wait_for_display_server()
{
#ifdef SOLMIRA_BENCH_XCB
    // Only the xcb platform shows the window through this connection (offscreen may offer one too).
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
#endif
}

// Runs one window to its ready state and writes the moment and the peak memory to out_fd.
int child(const char* which, int out_fd)
{
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "real") == 0) {
        auto real = std::make_unique<solmira::frm_solmira>(solmira::default_services());
        real->Form_Load();
        window = std::move(real);
    } else if (std::strcmp(which, "floor") == 0 || std::strcmp(which, "controls") == 0) {
        window = std::make_unique<Floor>(std::strcmp(which, "controls") == 0);
        window->show();
    } else {
        window = std::make_unique<QWidget>();
        window->setGeometry(145, 29, 781, 586);
        window->show();
    }
    QApplication::processEvents();  // painted
    wait_for_display_server();
    const auto ready = std::chrono::steady_clock::now().time_since_epoch();
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld %ld\n",
                                static_cast<long long>(std::chrono::nanoseconds(ready).count()), peak_kib());
    if (write(out_fd, line, static_cast<std::size_t>(n)) != n) return 1;
    std::fflush(stdout);
    std::_Exit(0);  // the teardown is not part of start-up
}

struct Sample {
    double ms;
    long peak_kib;
};

Sample run_child(const char* self, const char* which)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const std::string fd_text = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(which), const_cast<char*>(fd_text.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    close(fds[1]);
    char line[64] = {};
    const ssize_t got = read(fds[0], line, sizeof line - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long ready_ns = 0;
    long kib = 0;
    if (got <= 0 || std::sscanf(line, "%lld %ld", &ready_ns, &kib) != 2 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s run failed\n", which);
        std::exit(1);
    }
    const auto ready = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ready_ns));
    return {std::chrono::duration<double, std::milli>(ready - start).count(), kib};
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) return child(argv[1], std::atoi(argv[2]));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    enum { kBare, kFloor, kControls, kReal, kKinds };
    const char* kinds[kKinds] = {"bare", "floor", "controls", "real"};
    std::vector<double> ms[kKinds];
    std::vector<long> kib[kKinds];
    for (const char* k : kinds) run_child(argv[0], k);  // warm the file cache
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < kKinds; ++k) {
            const Sample s = run_child(argv[0], kinds[k]);
            ms[k].push_back(s.ms);
            kib[k].push_back(s.peak_kib);
        }
    std::printf("runs of each: %d (medians, spawn to ready)\n", runs);
    const char* names[kKinds] = {"bare window   ", "content floor ", "controls floor", "solmira       "};
    for (int k = 0; k < kKinds; ++k)
        std::printf("%s: %7.1f ms, peak %6ld KiB\n", names[k], median(ms[k]), median(kib[k]));
    auto ratio = [&](const char* what, int a, int b, const char* goal) {
        std::printf("%s: %.3f x time, %.3f x memory%s\n", what, median(ms[a]) / median(ms[b]),
                    double(median(kib[a])) / double(median(kib[b])), goal);
    };
    ratio("solmira / content floor ", kReal, kFloor, " (goal <= 1.10, <= 1.02)");
    ratio("solmira / controls floor", kReal, kControls, "");
    ratio("controls / content floor", kControls, kFloor, "  (what the controls cost)");
    ratio("solmira / bare window   ", kReal, kBare, "");
    return 0;
}
