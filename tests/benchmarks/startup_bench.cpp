// Start-to-ready time and peak memory of the real window beside a bare Qt window of the same
// size, each in fresh processes, alternating, in one run.
//
//   startup_bench [runs]      - the comparison (default 15 runs of each)
//   startup_bench real|bare|label - one child run (used by the comparison)
//
// "label" is the bare window with one line of text: the share of the difference that any window
// showing text pays for the font system.

#include "ui/frm_solmira.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

int child(const char* which)
{
    const bool real = std::strcmp(which, "real") == 0;
    QApplication app(*new int(1), new char*[2]{const_cast<char*>("startup_bench"), nullptr});
    QApplication::setApplicationName(QStringLiteral("solmira"));
    if (real) {
        solmira::WindowServices s = solmira::default_services();
        solmira::frm_solmira window(s);
        window.Form_Load();
        QApplication::processEvents();
    } else {
        QWidget window;
        window.setGeometry(145, 29, 781, 586);
        if (std::strcmp(which, "label") == 0) new QLabel(QStringLiteral("Sorge"), &window);
        window.show();
        QApplication::processEvents();
    }
    return 0;
}

struct Sample {
    double ms;
    long peak_kib;
};

Sample run_child(const char* self, const char* which)
{
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(which), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s run failed\n", which);
        std::exit(1);
    }
    return {ms, usage.ru_maxrss};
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
    for (const char* which : {"real", "bare", "label"})
        if (argc > 1 && std::strcmp(argv[1], which) == 0) return child(which);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<double> real_ms, bare_ms, label_ms;
    std::vector<long> real_kib, bare_kib, label_kib;
    run_child(argv[0], "bare");  // warm the file cache
    run_child(argv[0], "real");
    for (int i = 0; i < runs; ++i) {
        const Sample b = run_child(argv[0], "bare");
        const Sample r = run_child(argv[0], "real");
        const Sample l = run_child(argv[0], "label");
        label_ms.push_back(l.ms);
        label_kib.push_back(l.peak_kib);
        bare_ms.push_back(b.ms);
        bare_kib.push_back(b.peak_kib);
        real_ms.push_back(r.ms);
        real_kib.push_back(r.peak_kib);
    }
    const double rm = median(real_ms), bm = median(bare_ms);
    const long rk = median(real_kib), bk = median(bare_kib);
    std::printf("runs of each: %d (medians)\n", runs);
    std::printf("bare window : %7.1f ms to ready, peak %6ld KiB\n", bm, bk);
    std::printf("bare + text : %7.1f ms to ready, peak %6ld KiB\n", median(label_ms), median(label_kib));
    std::printf("solmira     : %7.1f ms to ready, peak %6ld KiB\n", rm, rk);
    std::printf("ratio       : %7.2f x time,        %6.2f x memory (goal: both <= 1.25)\n", rm / bm,
                double(rk) / double(bk));
    return 0;
}
