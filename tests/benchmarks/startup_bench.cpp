// SPDX-License-Identifier: GPL-3.0-or-later
// Start-to-ready time and peak memory of the real window beside three reference windows, each in
// fresh processes, alternating, in one run:
//   bare     - an empty Qt window of the same size;
//   floor    - the "content floor": a window that shows the same background, pictures, labels and
//              fonts (those of the fields, the list and the buttons on labels of their own),
//              decoded and drawn the same way, with no data, no controls and no comune list;
//   controls - the content floor with the real kinds of control in place of those labels: three
//              line edits, the editable list with its view and the three buttons, all empty.
// The clock runs from spawning the process to its ready state, not to its exit: the window shown
// and painted, the load done, and on X11 the last frame taken in by the display server (a round
// trip), since a window that paints once would otherwise stop its clock with its only frame still
// queued. Peak memory is read there too.
//
//   startup_bench [runs]                   - the comparison (default 21 runs of each)
//   startup_bench real|bare|floor|controls - one child run (used by the comparison)

#include "ui/main_window/frm_solmira.h"
#include "ui/main_window/layout_fonts.h"
#include "ui/main_window/window_layout.h"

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

using solmira::layout_font;

class Floor : public QWidget {
public:
    explicit Floor(bool with_controls) : background_(QStringLiteral(":/pictures/sky.jpg"))
    {
        using solmira::ControlKind;
        const solmira::LayoutRect& area = solmira::kClientArea;
        setGeometry(area.x, area.y, area.width, area.height);
        setFixedSize(area.width, area.height);
        const QDate today = QDate::currentDate();
        // What the ready window shows in its fields and its list.
        auto ready_text = [&](const solmira::ControlLayout& c) {
            const std::string_view name = c.name;
            if (name == "Txt_giorno") return QString::number(today.day());
            if (name == "Txt_mese") return QString::number(today.month());
            if (name == "txt_anno") return QString::number(today.year());
            if (name == "cmb_paesi") return QStringLiteral(" Selezionare un paese");
            return c.text ? QString::fromUtf8(c.text) : QString();
        };
        // Everything on the window itself, in the layout's order: the frame's controls at their
        // place in the window.
        for (const solmira::ControlLayout& c : solmira::kWindowLayout) {
            const solmira::LayoutRect r = solmira::in_client_area(c);
            const QRect geometry(r.x, r.y, r.width, r.height);
            const QString text = ready_text(c);
            QWidget* w = nullptr;
            switch (c.kind) {
                case ControlKind::Picture: {
                    auto* l = new QLabel(this);
                    l->setPixmap(QPixmap(text));
                    l->setScaledContents(true);
                    w = l;
                    break;
                }
                case ControlKind::Frame: {
                    auto* frame = new QFrame(this);
                    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
                    frame->setBackgroundRole(QPalette::Highlight);
                    frame->setAutoFillBackground(true);
                    w = frame;
                    break;
                }
                case ControlKind::Label:
                    w = label(text);
                    break;
                case ControlKind::DateField:
                    if (!with_controls) {
                        w = label(text);
                        break;
                    }
                    {
                        auto* field = new QLineEdit(text, this);
                        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        w = field;
                    }
                    break;
                case ControlKind::List:
                    if (!with_controls) {
                        w = label(text);
                        break;
                    }
                    {
                        auto* list = new QComboBox(this);
                        list->setEditable(true);
                        list->setInsertPolicy(QComboBox::NoInsert);
                        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                        auto* view = new QListView(list);
                        view->setUniformItemSizes(true);
                        list->setView(view);
                        list->setEditText(text);
                        w = list;
                    }
                    break;
                case ControlKind::Button:
                    // Only Calcola shows until a calculation.
                    if (std::string_view(c.name) != "Cmd_calcola" && !with_controls) continue;
                    w = with_controls ? static_cast<QWidget*>(new QPushButton(text, this)) : label(text);
                    w->setVisible(std::string_view(c.name) == "Cmd_calcola");
                    break;
            }
            w->setGeometry(geometry);
            if (c.font.pixels) w->setFont(layout_font(c.font));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, background_);
    }

private:
    QLabel* label(const QString& text)
    {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return l;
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
        const solmira::LayoutRect& area = solmira::kClientArea;
        window->setGeometry(area.x, area.y, area.width, area.height);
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
