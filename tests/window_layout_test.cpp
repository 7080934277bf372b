// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its controls as they were designed (tests/data/window_layout.txt), in the layout
// table the window is built from and on the screen, before and after start-up.

#include "data_files.h"
#include "window_harness.h"

#include "ui/main_window/locality_finder.h"
#include "ui/main_window/window_layout.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using solmira::testing::WindowHarness;

namespace {

using solmira::ControlKind;
using solmira::ControlLayout;
using solmira::Face;
using solmira::kWindowLayout;

// Names are compared with metaObject()->className(), so they carry the namespace and must be the
// exact class: a subclass with its own Q_OBJECT would not match. Labels and pictures are both
// plain QLabels. The switch has no default, and the empty string after it is reached only by a
// value outside the enumerators.
const char* class_of(ControlKind kind)
{
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Picture:
            return "QLabel";
        case ControlKind::Frame:
            return "QFrame";
        case ControlKind::DateField:
            return "solmira::DateField";
        case ControlKind::List:
            return "QComboBox";
        case ControlKind::Button:
            return "solmira::CommandButton";
    }
    return "";
}

QRect rect_of(const solmira::LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// One row of the designed layout, in the table's units: pixels at 96 dots per inch.
struct Designed {
    // Equals both the control's name in kWindowLayout and the widget's objectName, so one name
    // finds the row, the table entry and the widget.
    QString name;
    QString kind;  // as the design names it: label, picture, frame, text box, list, button
    QString parent;
    QRect rect;
    // Empty where the row gives "-". An empty optional sorts before every number, which matters
    // where tab_order sorts by this field.
    std::optional<int> tab;
    // Empty for a row without a font; pixels then stays 0, the value that also means no font in
    // the layout table.
    std::optional<Face> face;
    int pixels = 0;
    bool bold = false, italic = false;
    std::optional<QString> text;  // none where the design gives none
};

// The match is exact, case included. The window's own row has the kind "window", which is not in
// the list and gives nothing; that is why the tests walk designed_controls().
std::optional<ControlKind> kind_named(const QString& kind)
{
    const std::pair<const char*, ControlKind> kinds[] = {
        {"label", ControlKind::Label},        {"picture", ControlKind::Picture}, {"frame", ControlKind::Frame},
        {"text box", ControlKind::DateField}, {"list", ControlKind::List},       {"button", ControlKind::Button},
    };
    for (const auto& [name, k] : kinds)
        if (kind == QLatin1String(name)) return k;
    return std::nullopt;
}

// Knows only the three faces of the design. Nothing is returned for another name, and
// designed_layout turns that into an exception naming the control.
std::optional<Face> face_named(const std::string& face)
{
    if (face == "Verdana") return Face::Verdana;
    if (face == "MS Sans Serif") return Face::MsSansSerif;
    if (face == "Arial Narrow") return Face::ArialNarrow;
    return std::nullopt;
}

// The window's row first, then its controls, as tests/data/window_layout.txt gives them.
std::vector<Designed> designed_layout()
{
    std::vector<Designed> rows;
    for (const solmira::testing::DataRow& f : solmira::testing::data_rows("window_layout.txt", ';')) {
        // The fields by index: 0 name, 1 kind, 2 parent, 3 to 6 x, y, width and height, 7 tab
        // position, 8 face, 9 size in points, 10 style, 11 text. A "-" in the tab, face or text
        // field means the design gives none. A row of another length is refused before any field
        // is read.
        if (f.size() != 12)
            throw std::runtime_error("window_layout.txt: a row of " + std::to_string(f.size()) + " fields");
        Designed d;
        d.name = QString::fromStdString(f[0]);
        d.kind = QString::fromStdString(f[1]);
        d.parent = QString::fromStdString(f[2]);
        int twips[4];
        for (int i = 0; i < 4; ++i) {
            twips[i] = std::stoi(f[3 + static_cast<std::size_t>(i)]);
            // There are 1440 twips to the inch, so 15 to a pixel at 96 dots per inch: 1080 twips
            // are 72 pixels, while 1085 would leave a remainder and stop the load instead of being
            // rounded unnoticed.
            if (twips[i] % 15) throw std::runtime_error(f[0] + ": a place or size not on a whole pixel");
        }
        d.rect = QRect(twips[0] / 15, twips[1] / 15, twips[2] / 15, twips[3] / 15);
        if (f[7] != "-") d.tab = std::stoi(f[7]);
        // Size and style are read only when there is a face, so a row without one may hold
        // anything in fields 9 and 10.
        if (f[8] != "-") {
            d.face = face_named(f[8]);
            if (!d.face) throw std::runtime_error(f[0] + ": no face " + f[8]);
            // Points to pixels: 3/4 of a point is a pixel.
            const double pixels = std::stod(f[9]) * 4.0 / 3.0;
            d.pixels = static_cast<int>(std::lround(pixels));
            // 9.75 points are exactly 13 pixels and pass; 10 points are 13.33 and are refused. The
            // small tolerance is for floating-point error alone.
            if (std::fabs(pixels - d.pixels) > 1e-9) throw std::runtime_error(f[0] + ": not a whole pixel size");
            d.bold = f[10].find("bold") != std::string::npos;
            d.italic = f[10].find("italic") != std::string::npos;
        }
        if (f[11] != "-") d.text = QString::fromStdString(f[11]);
        rows.push_back(d);
    }
    // The empty test comes first because front() must not be called on an empty vector.
    // designed_window() and designed_controls() both rely on the window's row being at the front.
    if (rows.empty() || rows.front().kind != QLatin1String("window"))
        throw std::runtime_error("window_layout.txt: the window's row comes first");
    return rows;
}

const std::vector<Designed>& designed()
{
    // Read from disk at the first call and kept until the program ends, so references such as the
    // one from designed_window() stay valid. If loading throws, nothing is kept and the next call
    // tries again.
    static const std::vector<Designed> rows = designed_layout();
    return rows;
}
const Designed& designed_window() { return designed().front(); }

// The controls, the window's row left out.
std::vector<Designed> designed_controls() { return {designed().begin() + 1, designed().end()}; }

// Shown only after a calculation.
bool hidden_when_ready(const ControlLayout& c)
{
    // The names are C strings: string_view compares their characters, where == on the pointers
    // would compare addresses.
    return std::string_view(c.name) == "cmd_mappa" || std::string_view(c.name) == "cmd_tabella";
}

// Reads the caption through whichever Qt class the widget turns out to be, DateField and
// CommandButton through their bases. A widget of another class, such as the frame, gives an empty
// string.
QString text_of(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

}  // namespace

// Compares three things: the design read from the data file, the table kWindowLayout and the live
// widgets. Each test that needs a window makes its own WindowHarness. Without start() the window
// is seen as constructed; start() runs Form_Load and waits for the window to be active, which the
// focus and visibility tests need. The check macros return from the function they stand in at the
// first failure, so later lines may rely on earlier checks.
class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void window_itself()
    {
        // No start() here: name, title, size and flags must already be right when the constructor
        // returns.
        WindowHarness h;
        frm_solmira_checks(*h.window);
    }

    // The table the window is built from says what the design says: a rectangle, a font or a
    // caption changed in the table is a change of the established layout.
    void table_as_designed()
    {
        QCOMPARE(rect_of(solmira::kClientArea), designed_window().rect);
        QCOMPARE(QString::fromLatin1(solmira::kWindowName), designed_window().name);
        QStringList in_table, in_design;
        for (const ControlLayout& c : kWindowLayout) in_table.append(QString::fromLatin1(c.name));
        for (const Designed& d : designed_controls()) in_design.append(d.name);
        // Only the set of names must agree, not the order of the rows, so both lists are sorted.
        // With the sets known equal, each layout_of() below asks for a name the table holds.
        in_table.sort();
        in_design.sort();
        QCOMPARE(in_table, in_design);
        for (const Designed& d : designed_controls()) {
            const ControlLayout& c = solmira::layout_of(d.name.toStdString());
            const QByteArray name = d.name.toUtf8();
            QVERIFY2(kind_named(d.kind) == c.kind, name);
            QCOMPARE(QString::fromLatin1(c.parent), d.parent);
            QVERIFY2(rect_of(c.rect) == d.rect, qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in the table")
                                                               .arg(d.name)
                                                               .arg(c.rect.x)
                                                               .arg(c.rect.y)
                                                               .arg(c.rect.width)
                                                               .arg(c.rect.height)));
            // The text is compared only where the design gives one; a row with "-" leaves the
            // table free.
            if (d.text) QVERIFY2(c.text && QString::fromUtf8(c.text) == *d.text, name);
            // A font must be present on both sides or absent on both: pixels of 0 in the table
            // stands for no font.
            QVERIFY2(d.face.has_value() == (c.font.pixels != 0), name);
            if (d.face) {
                QVERIFY2(c.font.face == *d.face, name);
                QVERIFY2(c.font.pixels == d.pixels && c.font.bold == d.bold && c.font.italic == d.italic, name);
            }
        }
    }

    void controls_at_design()
    {
        // The window is not started, so the list is still empty and the buttons that start-up
        // hides still count as visible.
        WindowHarness h;
        for (const Designed& d : designed_controls()) {
            const QByteArray name = d.name.toUtf8();
            QWidget* w = h.child(name.constData());
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()),
                     QString::fromLatin1(class_of(*kind_named(d.kind))));
            QCOMPARE(w->parentWidget()->objectName(), d.parent);
            QVERIFY2(w->geometry() == d.rect, name);
            // A picture's label shows a pixmap, so text() has nothing to compare with the design's
            // text.
            if (d.text && d.kind != QLatin1String("picture")) QCOMPARE(text_of(w), *d.text);
            if (d.face) {
                QVERIFY2(w->font().pixelSize() == d.pixels, name);
                QVERIFY2(w->font().bold() == d.bold && w->font().italic() == d.italic, name);
            }
            // isVisibleTo asks whether the control would show if the window did, so the answer
            // does not depend on the window being on the screen yet.
            QVERIFY2(w->isVisibleTo(h.window.get()), name + " hidden at design");
        }
        // Every control the window and the frame hold is a row of the design, under its name.
        for (QWidget* parent : {static_cast<QWidget*>(h.window.get()), h.child("Fra_param")}) {
            QStringList held, laid_out;
            // Direct children only: the line edit inside the editable list, for one, belongs to
            // the list and is not a row of the design.
            for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                held.append(w->objectName());
            for (const Designed& d : designed_controls())
                if (d.parent == parent->objectName()) laid_out.append(d.name);
            held.sort();
            laid_out.sort();
            QCOMPARE(held, laid_out);
        }
        QCOMPARE(h.field("Txt_giorno")->maxLength(), 2);
        QCOMPARE(h.field("Txt_mese")->maxLength(), 2);
        QCOMPARE(h.field("txt_anno")->maxLength(), 4);
        QVERIFY(h.field("txt_anno")->alignment() & Qt::AlignRight);
        QCOMPARE(h.list()->count(), 0);
        QVERIFY(h.list()->isEditable());
        QCOMPARE(h.button("Cmd_calcola")->toolTip(),
                 QStringLiteral("clicca qui per eseguire i calcoli dopo aver selezionato la localita"));
        QCOMPARE(h.button("cmd_mappa")->toolTip(),
                 QStringLiteral("Visualizza la cartina topografica  (necessita del collegamento in internet)"));
        for (const char* b : {"Cmd_calcola", "cmd_mappa"}) {
            // In a dialog, Enter presses a default or auto-default button; neither property may be
            // on.
            QVERIFY(!h.button(b)->isDefault());
            QVERIFY(!h.button(b)->autoDefault());
        }
        // The three sun pictures are stretched to their boxes.
        for (const char* p : {"img_sorge", "img_mezz", "img_tram"}) {
            QVERIFY(h.label(p)->hasScaledContents());
            QVERIFY(!h.label(p)->pixmap().isNull());
        }
        const QPalette pal = h.label("lbl_localita")->palette();
        QCOMPARE(pal.color(QPalette::WindowText), QColor(0, 0, 255));
        // A child widget paints its background role only with autoFillBackground on, so both are
        // checked. Roles are compared instead of colours because the colours depend on the
        // system's palette.
        QVERIFY(h.child("Fra_param")->autoFillBackground());
        QCOMPARE(h.child("Fra_param")->backgroundRole(), QPalette::Highlight);
        QCOMPARE(h.label("Label5")->foregroundRole(), QPalette::Light);
        QCOMPARE(h.label("lbl_sorge")->foregroundRole(), QPalette::ButtonText);
    }

    void controls_when_ready()
    {
        WindowHarness h;
        h.start();
        // isVisible() is true only once the window itself is shown, so this holds after start()
        // alone. The map and table buttons must be hidden, and all the others visible.
        for (const ControlLayout& c : kWindowLayout)
            QVERIFY2(h.child(c.name)->isVisible() == !hidden_when_ready(c), c.name);
        QCOMPARE(h.label("lbl_info")->text(),
                 QStringLiteral("Imposta la data,  seleziona una localita,  clicca su calcola "));
    }

    void same_colours_when_inactive_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("another window in front") << false;
        QTest::newRow("a dialog of the program's in front") << true;
    }

    // The window draws the same pixels whether it is the active one or not: the times, the frame
    // and its captions keep their colours behind another window or a message box.
    void same_colours_when_inactive()
    {
        QFETCH(bool, modal);
        // A system whose inactive colours are not its active ones, as Windows' and many a
        // desktop's are.
        const QPalette system = QApplication::palette();
        // The palette belongs to the whole application, and a failed check or a skip leaves this
        // function early; the guard puts the palette back on every way out, so the following tests
        // are not affected.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(system); });
        QPalette changing = system;
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            const QColor c = system.color(QPalette::Active, role);
            // Each channel is inverted: blue (0, 0, 255) becomes yellow (255, 255, 0). As 255 is
            // odd, no channel equals its own inverse (127 becomes 128), so every role differs
            // between the two groups and a use of the inactive one can show up.
            changing.setColor(QPalette::Inactive, role, QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
        }
        // Set before the window is made, so that it is built under this palette.
        QApplication::setPalette(changing);
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"),
                        QStringLiteral("2025"));
        // No caret and no focus frame, which rightly show only in the active window.
        h.window->setFocus();
        const QImage active = h.window->grab().toImage();

        // The modal dialog is a child of the window, as a message box of the program's would be;
        // the other one has no parent and stands for an unrelated window.
        QDialog other(modal ? h.window.get() : nullptr);
        if (modal) other.setWindowModality(Qt::ApplicationModal);
        other.setGeometry(0, 0, 100, 100);
        other.show();
        // A busy window system (Wine on a loaded virtual display) may take its time, or ignore
        // the first request.
        bool activated = false;
        // Up to four requests of at most five seconds each, ending at the first that succeeds.
        for (int attempt = 0; attempt < 4 && !activated; ++attempt) {
            other.raise();
            other.activateWindow();
            activated = QTest::qWaitForWindowActive(&other, 5000);
        }
        // Without another active window there is nothing to compare, so the test is skipped and
        // does not fail.
        if (!activated) QSKIP("the window system would not put another window in front of the program's");
        // The window may learn that it has lost activation a little after the other gains it.
        // Grabbing before that would compare two active pictures and prove nothing.
        QTRY_COMPARE(h.window->palette().currentColorGroup(), QPalette::Inactive);
        const QImage inactive = h.window->grab().toImage();
        // Equal sizes are needed first, as the loop reads both images at the same coordinates.
        QCOMPARE(inactive.size(), active.size());
        for (int y = 0; y < active.height(); ++y)
            for (int x = 0; x < active.width(); ++x)
                if (inactive.pixel(x, y) != active.pixel(x, y)) {
                    // The image is in device pixels and childAt() wants logical ones: at a scale
                    // of 1.5, pixel 300 is at 200. Where no child lies there, the message names
                    // the window.
                    const QPoint at = QPoint(x, y) / active.devicePixelRatio();
                    const QWidget* w = h.window->childAt(at);
                    QFAIL(qPrintable(QStringLiteral("at %1,%2 (%3): %4 inactive, %5 active")
                                         .arg(at.x())
                                         .arg(at.y())
                                         .arg(w ? w->objectName() : QStringLiteral("frm_solmira"),
                                              QColor(inactive.pixel(x, y)).name(), QColor(active.pixel(x, y)).name())));
                }
    }

    void layout_holds_together()
    {
        // Every control lies within its parent.
        for (const ControlLayout& c : kWindowLayout) {
            // A control's place is relative to its parent, so the parent's rectangle is moved to
            // the origin and only its size counts. The window is not an entry of the table, so its
            // size comes from kClientArea.
            const QRect parent = std::string_view(c.parent) == solmira::kWindowName
                                     ? QRect(QPoint(0, 0), rect_of(solmira::kClientArea).size())
                                     : QRect(QPoint(0, 0), rect_of(solmira::layout_of(c.parent).rect).size());
            QVERIFY2(parent.contains(rect_of(c.rect)), c.name);
        }
        // The three buttons make one row of one size.
        const QRect calcola = rect_of(solmira::layout_of("Cmd_calcola").rect);
        for (const char* b : {"cmd_mappa", "cmd_tabella"}) {
            const QRect r = rect_of(solmira::layout_of(b).rect);
            QVERIFY2(r.size() == calcola.size() && r.top() == calcola.top(), b);
        }
        // On the screen, a control inside the frame is moved by the frame's place.
        const solmira::LayoutRect list = solmira::in_client_area(solmira::layout_of("cmb_paesi"));
        // The two places add up to 296, 376, and the size stays 345 x 26.
        QCOMPARE(rect_of(list), QRect(72 + 224, 288 + 88, 345, 26));
    }

    void children_go_while_the_window_is_whole()
    {
        // The finder and the year's table point into the window's members: they must be deleted
        // while the window is still itself, not by QWidget's destructor after those members.
        auto h = std::make_unique<WindowHarness>();
        h->start();
        h->calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"),
                         QStringLiteral("2025"));
        h->button("cmd_tabella")->click();
        QObject* const watched[] = {h->window->findChild<solmira::LocalityFinder*>(),
                                    h->window->findChild<QWidget*>(QStringLiteral("frm_tabella"))};
        QStringList whole, late;
        // A plain copy of the pointer, so that the handler does not read the harness while it is
        // being destroyed.
        solmira::frm_solmira* window = h->window.get();
        for (QObject* o : watched) {
            QVERIFY(o);
            // Taken now because destroyed comes from QObject's destructor, when the object no
            // longer knows its own class.
            const QString name = QString::fromLatin1(o->metaObject()->className());
            // Once frm_solmira's destructor has finished, the object is only a QWidget and the
            // cast gives null, so a child deleted from then on is recorded as late.
            connect(o, &QObject::destroyed, this,
                    [=, &whole, &late] { (qobject_cast<solmira::frm_solmira*>(window) ? whole : late).append(name); });
        }
        h.reset();
        QCOMPARE(late, QStringList());
        // An empty late list alone would also pass if no deletion had been seen; both objects must
        // be counted.
        QCOMPARE(whole.size(), 2);
    }

    void tab_order()
    {
        WindowHarness h;
        h.start();
        QCOMPARE(QApplication::focusWidget(), h.child("Txt_giorno"));
        // Starts after Txt_giorno, which has the focus, and ends on it again, so the wrap from the
        // last control to the first is covered too.
        const char* forward[] = {"Txt_mese", "txt_anno", "cmb_paesi", "Cmd_calcola", "Txt_giorno"};
        for (const char* next : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(focus_is(h, next), next);
        }
        // Shift+Tab the other way; the hidden map button is skipped both ways.
        const char* backward[] = {"Cmd_calcola", "cmb_paesi", "txt_anno", "Txt_mese", "Txt_giorno"};
        for (const char* next : backward) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(focus_is(h, next), next);
        }
        // Once shown, the map button takes its turn after Calcola.
        h.button("cmd_mappa")->show();
        h.button("Cmd_calcola")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focus_is(h, "cmd_mappa"));
        // The table button is still hidden here, so Tab goes from the map button back to the day.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focus_is(h, "Txt_giorno"));

        // With every button shown, Tab visits the controls that take the focus in the order of
        // their tab positions.
        std::vector<Designed> focusable;
        for (const Designed& d : designed_controls())
            if (d.kind == QLatin1String("text box") || d.kind == QLatin1String("list") ||
                d.kind == QLatin1String("button"))
                focusable.push_back(d);
        // The order comes from the data file, so a tab position changed there is followed without
        // touching this test.
        std::sort(focusable.begin(), focusable.end(),
                  [](const Designed& a, const Designed& b) { return a.tab < b.tab; });
        for (const char* b : {"cmd_mappa", "cmd_tabella"}) h.button(b)->show();
        h.field("Txt_giorno")->setFocus(Qt::TabFocusReason);
        // The focus starts on index 0, so the first Tab must reach index 1. The remainder brings
        // the last step back to the start: with seven controls, i = 7 gives index 0.
        for (std::size_t i = 1; i <= focusable.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QByteArray next = focusable[i % focusable.size()].name.toUtf8();
            QVERIFY2(focus_is(h, next.constData()), next);
        }
    }

    void self_sizing_place_label()
    {
        WindowHarness h;
        h.start();
        h.choose(QStringLiteral("CASTELNUOVO DI VAL DI(PI)"));
        h.calculate();
        QLabel* l = h.label("lbl_localita");
        // The label grows to the right only: its corner stays in place while its width follows the
        // long name.
        QCOMPARE(l->pos(), QPoint(328, 48));
        QVERIFY(l->width() > 80);
        QCOMPARE(l->width(), l->sizeHint().width());
    }

    void pictures_follow_the_screen_scale()
    {
        // At 100 % the pictures as drawn; at 150 % and more those drawn at twice the pixels, shown
        // at the same size.
        WindowHarness h;
        h.start();
        // Two sets of pictures exist, so the ratio is 1 or 2 and never the screen's own: at 150 %
        // img_sorge has 168 x 90 pixels for its drawn 84 x 45.
        const qreal want = qApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
        const struct {
            const char* name;
            QSize drawn;
        } pictures[] = {{"img_sorge", {84, 45}}, {"img_mezz", {70, 47}}, {"img_tram", {82, 75}}};
        for (const auto& p : pictures) {
            const QPixmap pixmap = h.label(p.name)->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), want);
            QCOMPARE(pixmap.size(), p.drawn * want);
        }
        // Widget geometry is in logical pixels, so the box is the same at every scale.
        QCOMPARE(h.label("img_sorge")->geometry(), QRect(56, 56, 145, 121));
    }

    void screen_readers_read_names()
    {
        WindowHarness h;
        h.start();
        auto name = [&](const char* control) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.child(control));
            // A control without an interface gives a text that matches no expected name, so the
            // comparison fails readably and no null pointer is followed.
            return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
        };
        QCOMPARE(name("Txt_giorno"), QStringLiteral("Giorno"));
        QCOMPARE(name("Txt_mese"), QStringLiteral("Mese"));
        QCOMPARE(name("txt_anno"), QStringLiteral("Anno"));
        // The list: its own name on Windows; on Linux the name of the label that labels it.
        QCOMPARE(h.list()->accessibleName(), QString::fromUtf8("Località"));
        // The list may have several labelling relations; one from Label8 with the right name is
        // enough.
        bool labelled = false;
        for (const auto& [other, relation] :
             QAccessible::queryAccessibleInterface(h.list())->relations(QAccessible::Label))
            labelled |=
                other->object() == h.child("Label8") && other->text(QAccessible::Name) == QString::fromUtf8("Località");
        QVERIFY(labelled);
        QCOMPARE(name("Label1"), QStringLiteral("Solmira del sole"));
        QCOMPARE(name("Label8"), QString::fromUtf8("Località"));
        QCOMPARE(name("lbl_sorge"), QStringLiteral("Sorge 00:00"));
        for (const char* picture : {"img_sorge", "img_mezz", "img_tram"}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.child(picture));
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), picture);
            QVERIFY2(!a->text(QAccessible::Description).isEmpty(), picture);
        }
        QCOMPARE(h.label("Label5")->buddy(), h.child("Txt_giorno"));
        // The results are read with their times, updated with them.
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"),
                        QStringLiteral("2025"));
        QCOMPARE(name("lbl_sorge"), QStringLiteral("Sorge 04:35"));
        QCOMPARE(name("lbl_mezz"), QStringLiteral("Mezzogiorno 12:12"));
        QCOMPARE(name("lbl_tram"), QStringLiteral("Tramonta 19:49"));
        // Nothing visible changes: the captions are as laid out.
        QCOMPARE(h.label("Label8")->text(), QStringLiteral("L O  C  A  L  I  T  A'"));
    }

    void about_box_shows_the_credits_data()
    {
        QTest::addColumn<bool>("by_menu");
        QTest::newRow("F1") << false;
        QTest::newRow("context menu of the background") << true;
    }

    void about_box_shows_the_credits()
    {
        QFETCH(bool, by_menu);
        WindowHarness h;
        h.start();
        QVERIFY(!h.window->findChild<QDialog*>(QStringLiteral("about_box")));  // nothing added up front
        if (by_menu) {
            QLabel* title = h.label("Label1");
            // Sent to the title label and not to the window, so the menu must also open over a
            // caption that covers the background.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), title->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(title, &event);
            auto* menu = h.window->findChild<QMenu*>(QStringLiteral("mnu_finestra"));
            QVERIFY(menu);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Informazioni su Solmira"));
            menu->actions()[0]->trigger();
            // trigger() runs the action without closing the popup, as a click would, so it is
            // closed by hand.
            menu->close();
        } else {
            QTest::keyClick(h.field("Txt_giorno"), Qt::Key_F1);
        }
        // Looked up straight after the key or the action: the box must be opened without blocking,
        // or control would not come back here while it is open.
        auto* box = h.window->findChild<QDialog*>(QStringLiteral("about_box"));
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Informazioni su Solmira"));
        // The macro must expand to a string literal, as it is joined to its neighbours at compile
        // time.
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lbl_versione"))->text(),
                 QStringLiteral("<b>Solmira " SOLMIRA_EXPECTED_VERSION "</b>"));
        QVERIFY(
            box->findChild<QLabel*>(QStringLiteral("lbl_licenza"))->text().contains(QStringLiteral("GPL versione 3")));
        // As read, whatever the line breaks.
        const QString credits =
            box->findChild<QPlainTextEdit*>(QStringLiteral("txt_crediti"))->toPlainText().simplified();
        for (const char* credit : {"ISTAT, licenza CC BY", "Comunità Open Data Sicilia",
                                   "Coordinates from GeoNames (www.geonames.org), licensed under CC BY 4.0", "libnova",
                                   "LGPL-3.0", "GPL-3.0-or-later"})
            QVERIFY2(credits.contains(QString::fromUtf8(credit)), credit);
        box->findChild<QPushButton*>(QStringLiteral("cmd_chiudi"))->click();
        QVERIFY(!box->isVisible());
        // The date the field held is untouched by the focus going to the box and back.
        QCOMPARE(h.field("Txt_giorno")->text(), QStringLiteral("15"));
    }

private:
    // True also when the focus is on a widget inside the named one, as with the editable list,
    // whose line edit may hold it. With no focus at all the answer is false.
    static bool focus_is(WindowHarness& h, const char* name)
    {
        QWidget* f = QApplication::focusWidget();
        QWidget* want = h.child(name);
        return f && (f == want || want->isAncestorOf(f));
    }

    static void frm_solmira_checks(solmira::frm_solmira& w)
    {
        QCOMPARE(w.objectName(), QStringLiteral("frm_solmira"));
        QCOMPARE(w.windowTitle(), *designed_window().text);
        QCOMPARE(w.geometry(), designed_window().rect);
        // Equal minimum and maximum sizes make the window impossible to resize.
        QCOMPARE(w.minimumSize(), designed_window().rect.size());
        QCOMPARE(w.maximumSize(), designed_window().rect.size());
        const Qt::WindowFlags f = w.windowFlags();
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(f & Qt::WindowSystemMenuHint);
        QVERIFY(!w.windowIcon().isNull());
        // The icon's sizes for a frame and a task bar reach the window system, which takes the one
        // its screen wants; the file managers' 256 is not decoded for it.
        const QList<QSize> sizes = w.windowIcon().availableSizes();
        for (const int n : {16, 32, 48, 64}) QVERIFY2(sizes.contains(QSize(n, n)), qPrintable(QString::number(n)));
        QVERIFY(!sizes.contains(QSize(256, 256)));
    }
};

SOLMIRA_QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
