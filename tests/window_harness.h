// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real window with recorded message boxes, a fixed "today" and no instance lock.

#include "catalogue/qt_resources.h"
#include "map/open_map.h"
#include "ui/italian.h"
#include "ui/main_window/frm_solmira.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>
#include <vector>

namespace solmira::testing {

// Types text key by key; characters beyond ASCII arrive as key events carrying only their text.
inline void type_text(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Stands in for the browser: records the addresses it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

struct WindowHarness {
    std::vector<MessageRequest> messages;
    std::unique_ptr<frm_solmira> window;

    // open_url stands for the browser; by default Qt's desktop services, where the tests' URL
    // handler records the address.
    explicit WindowHarness(QDate today = QDate(2025, 10, 15), std::shared_ptr<ResourceSource> resources = nullptr,
                           std::function<bool(const QString&)> open_url = &open_with_desktop_services)
    {
        WindowServices s;
        s.today = [today] { return today; };
        s.previous_instance = [] { return false; };
        s.resources = resources ? std::move(resources) : std::make_shared<QtResources>();
        s.show_message = [this](const MessageRequest& r) { messages.push_back(r); };
        s.open_url = std::move(open_url);
        window = std::make_unique<frm_solmira>(std::move(s));
    }

    // Start-up to the ready state, with the window active for focus tests.
    void start()
    {
        const frm_solmira::Start result = window->Form_Load();
        QVERIFY(result == frm_solmira::Start::Ready);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control named %s", name);
        return w;
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    QLabel* label(const char* name) const { return child<QLabel>(name); }
    QComboBox* list() const { return child<QComboBox>("cmb_paesi"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }

    void set_date(const QString& day, const QString& month, const QString& year)
    {
        field("Txt_giorno")->setText(day);
        field("Txt_mese")->setText(month);
        field("txt_anno")->setText(year);
    }
    void choose(const QString& entry)
    {
        const int i = list()->findText(entry, Qt::MatchExactly);
        QVERIFY2(i >= 0, qPrintable(entry));
        list()->setCurrentIndex(i);
    }
    void calculate() { QTest::mouseClick(button("Cmd_calcola"), Qt::LeftButton); }
    // Chooses the entry, types the date and presses Calcola.
    void calculate_for(const QString& entry, const QString& day, const QString& month, const QString& year)
    {
        choose(entry);
        set_date(day, month, year);
        calculate();
    }
};

// Run directly (not through ctest) on Linux, the window tests still need no display: the
// offscreen platform unless one was asked for.
inline void use_offscreen_unless_told()
{
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

// Qt's test folders for the user's own (the user's tiles and settings among them), one set for
// each test program and each screen it is run on: they run side by side (the same program on
// several screens too), and one's settings or tiles must not reach another.
inline void use_own_test_folders(const char* program)
{
    QStandardPaths::setTestModeEnabled(true);
    QString name = QString::fromLatin1(program);
    for (const char* variable : {"SOLMIRA_TEST_SCREEN", "QT_SCALE_FACTOR"})
        if (!qEnvironmentVariableIsEmpty(variable))
            name += QLatin1Char('-') + qEnvironmentVariable(variable).replace(QLatin1Char('.'), QLatin1Char('_'));
    QCoreApplication::setOrganizationName(name);
    // The program's settings file has a fixed organisation of its own, and on Windows Qt's test
    // mode does not move it: each test program's in a folder of its own, never the user's.
    QSettings::setPath(
        QSettings::IniFormat, QSettings::UserScope,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + name);
}

}  // namespace solmira::testing

// A Qt Test main that names the application as the program does, with test folders of its own.
#define SOLMIRA_QTEST_MAIN(TestClass)                                \
    int main(int argc, char** argv)                                  \
    {                                                                \
        solmira::testing::use_offscreen_unless_told();               \
        QApplication app(argc, argv);                                \
        QApplication::setApplicationName(QStringLiteral("solmira")); \
        solmira::testing::use_own_test_folders(#TestClass);          \
        solmira::install_italian(app);                               \
        TestClass t;                                                 \
        return QTest::qExec(&t, argc, argv);                         \
    }
