// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_solmira.h"

#include "core/failure.h"
#include "data/loader.h"
#include "data/reading.h"
#include "engine/calendar.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "map/map_address.h"
#include "map/open_map.h"
#include "ui/about_box.h"
#include "ui/command_button.h"
#include "ui/commune_model.h"
#include "ui/commune_search.h"
#include "ui/date_field.h"
#include "ui/instance_lock.h"
#include "ui/layout_fonts.h"
#include "ui/locality_finder.h"
#include "ui/qt_resources.h"
#include "ui/table_window.h"
#include "ui/text_conversion.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>

namespace solmira {
namespace {

// Runs the main window: it builds the controls, loads the commune data, and turns a date and a
// chosen commune into the times of sunrise, true noon and sunset. run() drives start-up through
// Form_Load and then enters the event loop. Cmd_calcola_Click is the centre: when it succeeds it
// records the row and date and reveals the map and table buttons, and when it fails it hides them.
// The table works from that record and the map from the caption, not from what the fields hold at
// the moment.
const QColor kPureBlue(0, 0, 255);
const QColor kPureRed(255, 0, 0);
// Degrees east of the meridian of UTC+1: the earth turns 15 degrees an hour.
constexpr float kZoneMeridian = 15.0f;
// Used both as the box's starting text and as the finder's prompt; the two must be the same
// string.
const QString kChoosePrompt = QStringLiteral(" Selezionare un paese");

// The application-wide busy pointer for as long as it lives, also when the load fails.
struct BusyPointer {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it even when an exception leaves the block.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer a second time.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The traps report the program's failures with their own number; anything else (out of memory)
// is reported the same way, with the internal number.
Failure as_failure(const std::exception& e)
{
    // Handlers catch std::exception, so the cast is what recovers the number of a Failure. The
    // result is a copy and does not depend on the caught object.
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return failure ? *failure : Failure(kFailureInternal, e.what());
}

// The value of a field's text by the lenient number reading; a field holds at most four
// characters, so no reading can overflow.
double value_of(const QString& text) { return lenient_number(program_text(text)); }

// A picture at the screen's scale: on a screen scaled 150 % or more, the one drawn at twice the
// pixels ("name@2x.ext", which the reader marks with its pixel ratio), else the plain one.
QPixmap load_picture(const QString& path)
{
    if (qApp->devicePixelRatio() > 1.0) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QPixmap sharp(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
        if (!sharp.isNull()) return sharp;
    }
    return QPixmap(path);
}

}  // namespace

// The real services behind the window, passed in so that others can take their place. The lock is
// not owned: the lambda keeps the bare pointer, so the lock must outlive the window. Without a
// lock previous_instance stays empty, and Form_Load skips the check for another copy.
WindowServices default_services(InstanceLock* lock)
{
    WindowServices s;
    s.today = [] { return QDate::currentDate(); };
    if (lock) s.previous_instance = [lock] { return lock->another_copy_runs(); };
    s.resources = std::make_shared<QtResources>();
    s.show_message = &show_message_box;
    s.open_url = [](const QString& address) { return open_in_browser(address); };
    return s;
}

// Builds the window without loading data or showing it; Form_Load does both, so a second copy can
// stop before either.
frm_solmira::frm_solmira(WindowServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)), module_(std::make_unique<Module1>())
{
    setObjectName(QStringLiteral("frm_solmira"));
    setWindowTitle(QStringLiteral("S O L M I R A    D E L   S O L E"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/solmira.ico")));
    background_ = load_picture(QStringLiteral(":/pictures/sky.jpg"));
    // The window's own colour shows nowhere while the picture covers the client area.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(150, 198, 240));
    setPalette(pal);
    build_controls();
    // Placed, not centred; fixed in size.
    setGeometry(145, 29, 781, 586);
    setFixedSize(781, 586);
    // From here on order matters: build_controls has created the combo box and its model, the
    // search needs the model, and the toolkit and finder need all three.
    search_ = std::make_unique<CommuneSearch>(communes_);
    toolkit_ = std::make_unique<QtToolkit>(cmb_paesi, communes_, search_.get(), this, services_.show_message);
    finder_ = new LocalityFinder(cmb_paesi, communes_, search_.get());
    finder_->set_prompt(kChoosePrompt);
    finder_->keep_clear({Cmd_calcola, cmd_mappa});
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frm_solmira::show_about);
}

// Defined here because destroying the unique_ptr members needs their complete types.
frm_solmira::~frm_solmira() = default;

void frm_solmira::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

void frm_solmira::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached from the background, the pictures and the labels; the fields and the list keep
    // their own menus.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnu_finestra"));
    // popup() returns at once, so the menu must outlive this function. It lives on the heap and
    // deletes itself when closed, or each right click would leave one more behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Informazioni su Solmira"), this, &frm_solmira::show_about);
    menu->popup(event->globalPos());
}

void frm_solmira::show_about()
{
    // Made on first use and then kept; later requests bring the same box forward instead of
    // stacking new ones.
    if (!about_) about_ = new AboutBox(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void frm_solmira::cmd_tabella_Click() { show_table(true); }

// With bring_forward the table window is shown for the user; without it an open table just takes
// the new data, as after a recalculation.
void frm_solmira::show_table(bool bring_forward)
{
    // Negative until a calculation has succeeded, so there is no place or date to show yet.
    if (last_row_ < 0) return;
    try {
        if (!table_) {
            // Created on the first request and reused after that, which is why the signal is
            // connected inside this block and not on each call.
            table_ = new TableWindow(*module_, *services_.resources, services_.show_message, this);
            connect(table_, &TableWindow::help_requested, this, &frm_solmira::show_about);
        }
        const QString entry = cmb_paesi->itemText(last_row_);
        // List rows count from 0 and tab_paesi from 1, so row 0 is tab_paesi[1]. Row and date are
        // those of the last successful calculation, even if the user has edited the fields since.
        const DatiPaese& place = module_->tab_paesi[last_row_ + 1];
        if (bring_forward)
            table_->show_year(entry, search_->full_name(last_row_), place, last_date_);
        else
            table_->set_year(entry, search_->full_name(last_row_), place, last_date_);
    } catch (const std::exception& e) {
        // The exception must end here: Qt does not support exceptions that leave a slot.
        const Failure f = as_failure(e);
        show_message(std::to_string(f.number()) + "  " + f.description(), kButtonsOkExclamation);
    }
}

// Places every control at fixed coordinates, then sets names for screen readers, tab order and
// connections, in that order, since each of these needs the controls to exist.
void frm_solmira::build_controls()
{
    auto label = [](const QString& name, QWidget* parent, QRect geometry, const QString& text, const QFont& font,
                    Qt::Alignment align, QPalette::ColorRole text_role) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(geometry);
        l->setFont(font);
        l->setAlignment(align);
        l->setForegroundRole(text_role);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto picture = [this](const QString& name, QRect geometry, const QString& file) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(geometry);
        l->setPixmap(load_picture(file));
        // The label's size, not the file's, decides the size on screen, so the sharp and plain
        // pictures fill the same space.
        l->setScaledContents(true);  // stretched, proportions not kept
        return l;
    };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    const QFont verdana_heading = layout_font(Face::Verdana, 19, true);

    // Creation order is the tab order of the controls that take the focus.
    Label1 = label(QStringLiteral("Label1"), this, {96, 8, 521, 49},
                   QStringLiteral("S O L M I R A       D E L       S O L E"), layout_font(Face::ArialNarrow, 24, true),
                   centred, QPalette::WindowText);
    img_sorge = picture(QStringLiteral("img_sorge"), {56, 56, 145, 121}, QStringLiteral(":/pictures/sorge.gif"));
    img_mezz = picture(QStringLiteral("img_mezz"), {264, 80, 150, 103}, QStringLiteral(":/pictures/mezz.gif"));
    img_tram = picture(QStringLiteral("img_tram"), {488, 56, 177, 123}, QStringLiteral(":/pictures/tram.gif"));
    lbl_localita = label(QStringLiteral("lbl_localita"), this, {328, 48, 80, 23}, QString(), verdana_heading,
                         Qt::AlignCenter, QPalette::WindowText);
    {
        // Changing a copy of the palette colours this label alone. Form_Load later turns it red in
        // the same way.
        QPalette pal = lbl_localita->palette();
        pal.setColor(QPalette::WindowText, kPureBlue);
        lbl_localita->setPalette(pal);
    }
    Label2 = label(QStringLiteral("Label2"), this, {80, 208, 97, 25}, QStringLiteral("Sorge"), verdana_heading,
                   centred, QPalette::WindowText);
    Label3 = label(QStringLiteral("Label3"), this, {280, 208, 145, 25}, QStringLiteral("Mezzogiorno"),
                   verdana_heading, centred, QPalette::WindowText);
    Label4 = label(QStringLiteral("Label4"), this, {520, 208, 121, 25}, QStringLiteral("Tramonta"), verdana_heading,
                   centred, QPalette::WindowText);

    const QFont time_font = layout_font(Face::Verdana, 21, true);
    auto time_label = [&](const QString& name, QRect geometry) {
        QLabel* l = label(name, this, geometry, QStringLiteral("00:00"), time_font, Qt::AlignHCenter | Qt::AlignVCenter,
                          QPalette::ButtonText);
        l->setBackgroundRole(QPalette::HighlightedText);  // the active title-bar text colour
        // Without this the background role is not painted and the sky would show behind the
        // digits.
        l->setAutoFillBackground(true);
        l->setToolTip(QStringLiteral("Ora solare (UTC+1). Con l'ora legale, in estate, aggiungere un'ora."));
        return l;
    };
    lbl_sorge = time_label(QStringLiteral("lbl_sorge"), {80, 240, 105, 33});
    lbl_mezz = time_label(QStringLiteral("lbl_mezz"), {304, 240, 105, 33});
    lbl_tram = time_label(QStringLiteral("lbl_tram"), {536, 240, 105, 33});

    Fra_param = new QFrame(this);
    Fra_param->setObjectName(QStringLiteral("Fra_param"));
    // The frame's children are placed relative to it: a field at 120, 24 in the frame is at 192,
    // 312 in the window.
    Fra_param->setGeometry(72, 288, 593, 145);
    Fra_param->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Fra_param->setBackgroundRole(QPalette::Highlight);
    Fra_param->setAutoFillBackground(true);

    const QFont field_font = layout_font(Face::MsSansSerif, 18, true);
    Txt_giorno = new DateField(QStringLiteral("Txt_giorno"), 2, Fra_param);
    Txt_giorno->setGeometry(120, 24, 65, 27);
    Txt_mese = new DateField(QStringLiteral("Txt_mese"), 2, Fra_param);
    Txt_mese->setGeometry(120, 56, 65, 27);
    txt_anno = new DateField(QStringLiteral("txt_anno"), 4, Fra_param);
    txt_anno->setGeometry(120, 88, 65, 27);
    for (DateField* f : {Txt_giorno, Txt_mese, txt_anno}) f->setFont(field_font);

    cmb_paesi = new QComboBox(Fra_param);
    cmb_paesi->setObjectName(QStringLiteral("cmb_paesi"));
    cmb_paesi->setGeometry(224, 88, 345, 26);
    cmb_paesi->setFont(layout_font(Face::Verdana, 15, true));
    // Editable so that the user can type part of a name to search for it.
    cmb_paesi->setEditable(true);
    cmb_paesi->setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an entry
    cmb_paesi->setMaxVisibleItems(16);
    // Nothing may walk all ~8,000 entries to size the list.
    cmb_paesi->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* view = new QListView(cmb_paesi);
    // Lets the view measure one entry and use its size for all the others, which keeps opening the
    // long list quick.
    view->setUniformItemSizes(true);
    cmb_paesi->setView(view);
    // setModel does not take ownership; the combo box frees the model because it is its parent.
    communes_ = new CommuneModel(cmb_paesi);
    cmb_paesi->setModel(communes_);

    Cmd_calcola = new CommandButton(QStringLiteral("Cmd_calcola"), QStringLiteral("Calcola"), this);
    Cmd_calcola->setGeometry(248, 448, 121, 41);
    Cmd_calcola->setToolTip(QStringLiteral("clicca qui per eseguire i calcoli dopo aver selezionato la localita"));
    cmd_mappa = new CommandButton(QStringLiteral("cmd_mappa"), QStringLiteral("Mappa"), this);
    cmd_mappa->setGeometry(392, 448, 121, 41);
    cmd_mappa->setToolTip(
        QStringLiteral("Visualizza la cartina topografica  (necessita del collegamento in internet)"));
    // Beyond the original layout: the year's table, beside Mappa.
    cmd_tabella = new CommandButton(QStringLiteral("cmd_tabella"), QStringLiteral("Tabella"), this);
    cmd_tabella->setGeometry(536, 448, 120, 40);
    cmd_tabella->setToolTip(QStringLiteral("La tabella dell'anno per questa localita: crepuscolo, alba, mezzogiorno, "
                                           "tramonto e durata del giorno, da salvare o stampare"));
    for (QPushButton* b : {Cmd_calcola, cmd_mappa, cmd_tabella}) b->setFont(field_font);

    Label7 = label(QStringLiteral("Label7"), Fra_param, {24, 88, 89, 25}, QStringLiteral("Anno"), verdana_heading,
                   Qt::AlignLeft | Qt::AlignTop, QPalette::Light);
    Label6 = label(QStringLiteral("Label6"), Fra_param, {24, 56, 89, 25}, QStringLiteral("Mese"), verdana_heading,
                   Qt::AlignLeft | Qt::AlignTop, QPalette::Light);
    Label5 = label(QStringLiteral("Label5"), Fra_param, {24, 24, 89, 25}, QStringLiteral("Giorno"), verdana_heading,
                   Qt::AlignLeft | Qt::AlignTop, QPalette::Light);
    Label8 = label(QStringLiteral("Label8"), Fra_param, {256, 16, 329, 25}, QStringLiteral("L O  C  A  L  I  T  A'"),
                   verdana_heading, centred, QPalette::Light);
    const QFont small_italic = layout_font(Face::MsSansSerif, 16, false, true);
    Label9 = label(QStringLiteral("Label9"), Fra_param, {264, 40, 313, 25},
                   QStringLiteral("T  U  T  T  I     I      C  O  M  U  N  I"), small_italic, centred, QPalette::Light);
    Label10 = label(QStringLiteral("Label10"), Fra_param, {272, 64, 313, 25}, QStringLiteral("I T A L I A N I"),
                    small_italic, centred, QPalette::Light);

    lbl_info = label(QStringLiteral("lbl_info"), this, {72, 504, 657, 57},
                     QString::fromUtf8("Imposta la data,  seleziona una località,   clicca su calcola"),
                     layout_font(Face::Verdana, 19, true, true), centred, QPalette::ButtonText);

    describe_for_screen_readers();

    // Each call places the second control right after the first, so the chain has to be written in
    // the order the focus moves.
    setTabOrder(Txt_giorno, Txt_mese);
    setTabOrder(Txt_mese, txt_anno);
    setTabOrder(txt_anno, cmb_paesi);
    setTabOrder(cmb_paesi, Cmd_calcola);
    setTabOrder(Cmd_calcola, cmd_mappa);
    setTabOrder(cmd_mappa, cmd_tabella);

    // Connected last, so texts given while building do not run the handlers. The dates that
    // Form_Load sets later do.
    connect(Txt_giorno, &QLineEdit::textChanged, this, &frm_solmira::Txt_giorno_Change);
    connect(Txt_mese, &QLineEdit::textChanged, this, &frm_solmira::Txt_mese_Change);
    connect(txt_anno, &QLineEdit::textChanged, this, &frm_solmira::txt_anno_Change);
    // Day and month have a guard for when they lose the focus; the year has none and is read only
    // when calculating.
    connect(Txt_giorno, &DateField::focusLost, this, &frm_solmira::Txt_giorno_LostFocus);
    connect(Txt_mese, &DateField::focusLost, this, &frm_solmira::Txt_mese_LostFocus);
    connect(Cmd_calcola, &QPushButton::clicked, this, &frm_solmira::Cmd_calcola_Click);
    connect(cmd_mappa, &QPushButton::clicked, this, &frm_solmira::cmd_mappa_Click);
    connect(cmd_tabella, &QPushButton::clicked, this, &frm_solmira::cmd_tabella_Click);
}

void frm_solmira::describe_for_screen_readers()
{
    // Names a screen reader speaks; nothing on screen changes. The spaced-out captions would be
    // read letter by letter.
    setAccessibleName(QStringLiteral("Solmira del sole"));
    Label1->setAccessibleName(QStringLiteral("Solmira del sole"));
    Label8->setAccessibleName(QString::fromUtf8("Località"));
    Label9->setAccessibleName(QStringLiteral("Tutti i comuni"));
    Label10->setAccessibleName(QStringLiteral("italiani"));
    img_sorge->setAccessibleName(QStringLiteral("Alba"));
    img_sorge->setAccessibleDescription(QStringLiteral("Il sole che sorge dietro le montagne"));
    img_mezz->setAccessibleName(QStringLiteral("Mezzogiorno"));
    img_mezz->setAccessibleDescription(QStringLiteral("Il sole alto nel cielo"));
    img_tram->setAccessibleName(QStringLiteral("Tramonto"));
    img_tram->setAccessibleDescription(QStringLiteral("Il sole che tramonta dietro gli alberi"));
    const std::pair<QLabel*, DateField*> fields[] = {{Label5, Txt_giorno}, {Label6, Txt_mese}, {Label7, txt_anno}};
    for (auto [caption, field] : fields) {
        // A buddy ties the caption to its field, and the caption's text then serves as the field's
        // spoken name.
        caption->setBuddy(field);
        field->setAccessibleName(caption->text());
    }
    txt_anno->setAccessibleDescription(QStringLiteral("Anno a quattro cifre, oppure due"));
    cmb_paesi->setAccessibleName(QString::fromUtf8("Località"));
    Label8->setBuddy(cmb_paesi);
    cmb_paesi->setAccessibleDescription(
        QStringLiteral("Scrivere una parte del nome del comune e sceglierlo tra quelli proposti"));
    // Gives each label its own text back, only to set the spoken name, such as "Sorge 00:00",
    // before the first calculation.
    for (QLabel* time : {lbl_sorge, lbl_mezz, lbl_tram}) show_time(time, time->text());
}

// Sets a time and its spoken form together, so the two cannot drift apart. A label that is neither
// sunrise nor noon is taken for sunset, so pass only those three.
void frm_solmira::show_time(QLabel* label, const QString& time)
{
    label->setText(time);
    // Spoken as "Sorge 04:35", not as a bare time.
    const QLabel* caption = label == lbl_sorge ? Label2 : label == lbl_mezz ? Label3 : Label4;
    label->setAccessibleName(caption->text() + QLatin1Char(' ') + time);
}

void frm_solmira::set_localita_caption(const QString& text)
{
    // The label sizes itself to its text on one line, growing to the right of its left edge.
    lbl_localita->setText(text);
    lbl_localita->adjustSize();
}

void frm_solmira::show_message(std::string_view prompt, int buttons, std::optional<std::string_view> title)
{
    toolkit_->message_box(prompt, buttons, title);
}

// ---- start-up ----

frm_solmira::Start frm_solmira::Form_Load()
{
    // Both buttons need a finished calculation; Cmd_calcola_Click shows them.
    cmd_mappa->hide();
    cmd_tabella->hide();
    // Asked before the window is shown and before the slow load, so a second copy ends with just
    // the message.
    if (services_.previous_instance && services_.previous_instance()) {
        toolkit_->show(message_request("questo programma è gia attivo", kButtonsOk, std::nullopt, nullptr));
        return Start::AlreadyRunning;
    }
    {
        QPalette pal = lbl_localita->palette();
        pal.setColor(QPalette::WindowText, kPureRed);
        lbl_localita->setPalette(pal);
    }
    // Clearing the choice also clears the edit text, so the prompt has to be set after it.
    cmb_paesi->setCurrentIndex(-1);
    cmb_paesi->setEditText(kChoosePrompt);
    Txt_giorno->setFocus();
    show();
    lbl_info->setText(QStringLiteral("Imposta la data,  seleziona una localita,  clicca su calcola "));
    lbl_info->hide();
    // Hidden during the load, when there is nothing to calculate with yet.
    Cmd_calcola->hide();
    // Lets the window appear before the load blocks the event loop.
    QCoreApplication::processEvents();
    set_localita_caption(QStringLiteral("sta caricando i dati.... attendere"));
    {
        BusyPointer busy;
        // Paint the notice now: nothing else is processed before the load ends.
        lbl_localita->repaint();
        // A failure in here passes through this function to run(), and the busy pointer is
        // restored on the way.
        carica_dati(*module_, *toolkit_, *services_.resources);
        // Kept inside the block so that the pointer stays busy until the localities are flushed
        // too.
        toolkit_->flush_localities();
    }
    // Clicks made during the load are handled now, while the calculate button is still hidden, so
    // they cannot start a calculation.
    QCoreApplication::processEvents();

    // The texts set next go through the change handlers like typed ones. March is entered as "03",
    // which passes the check on the first digit where "3" would not; January and October to
    // December begin with 1 and need no zero.
    const QDate today = services_.today();
    Txt_giorno->setText(QString::number(today.day()));
    // Two digits below 10: a single digit 2 to 9 would be cleared at once by the month's guard.
    Txt_mese->setText(today.month() < 10 && today.month() > 1 ? QStringLiteral("0%1").arg(today.month())
                                                              : QString::number(today.month()));
    txt_anno->setText(QString::number(today.year()));
    Cmd_calcola->show();
    set_localita_caption(QString());
    lbl_info->show();
    return Start::Ready;
}

// The result is the program's exit code: 0 when another copy runs, 1 when start-up fails,
// otherwise what the event loop returns.
int frm_solmira::run()
{
    try {
        if (Form_Load() == Start::AlreadyRunning) return 0;
    } catch (const std::exception& e) {
        const Failure f = as_failure(e);
        MessageRequest r;
        // The description goes in last, so a percent sign inside it cannot be taken for a place
        // marker.
        r.prompt = QStringLiteral("Impossibile avviare il programma: i dati interni sono danneggiati.\n\n"
                                  "Errore %1: %2")
                       .arg(f.number())
                       .arg(qt_text(f.description()));
        r.title = QApplication::applicationName();
        r.kind = MessageKind::Critical;
        // Start-up can fail before the window is shown; a hidden window is not used as the
        // message's parent.
        r.parent = isVisible() ? this : nullptr;
        toolkit_->show(r);
        return 1;
    }
    return QApplication::exec();
}

// ---- date fields ----

void frm_solmira::Txt_giorno_Change()
{
    // "31" stays, while "32" empties the whole field, not just the last digit. setText fires
    // textChanged, so this handler runs again on the empty text before the next line.
    if (value_of(Txt_giorno->text()) > 31.0) Txt_giorno->setText(QString());
    // Keeps the cursor at the end after every change, so the next digit is appended.
    Txt_giorno->setCursorPosition(static_cast<int>(Txt_giorno->text().size()));
}

void frm_solmira::Txt_mese_Change()
{
    // No month starts with 2 to 9, so such a first digit is cleared at once, while "0" and "1"
    // wait for a second one. "13" passes this test and is cleared by the next.
    if (value_of(Txt_mese->text().left(1)) > 1.0) Txt_mese->setText(QString());
    if (value_of(Txt_mese->text()) > 12.0) Txt_mese->setText(QString());
    Txt_mese->setCursorPosition(static_cast<int>(Txt_mese->text().size()));
}

// The year is not checked while typing; date_from_fields reads it when the user calculates.
void frm_solmira::txt_anno_Change() { txt_anno->setCursorPosition(static_cast<int>(txt_anno->text().size())); }

void frm_solmira::take_focus_back(DateField* field)
{
    // Taking the focus back makes the field that had just received it lose it; if that field
    // fails its own leave guard too, the first field keeps the focus instead of a ping-pong.
    if (taking_focus_back_) return;
    // Say the user leaves an empty day for an empty month: setFocus below takes the focus from the
    // month, whose own guard calls this function again and returns at the flag. The day keeps the
    // focus.
    taking_focus_back_ = true;
    field->setText(QString());
    field->setFocus(Qt::OtherFocusReason);
    taking_focus_back_ = false;
}

void frm_solmira::Txt_giorno_LostFocus()
{
    if (value_of(Txt_giorno->text()) == 0.0) take_focus_back(Txt_giorno);
}

void frm_solmira::Txt_mese_LostFocus()
{
    // Written as "not greater than zero", so a negative value is refused along with zero.
    if (!(value_of(Txt_mese->text()) > 0.0)) take_focus_back(Txt_mese);
}

// ---- commands ----

void frm_solmira::Cmd_calcola_Click()
{
    try {
        const std::int16_t chosen = toolkit_->selection_index();
        // Returns before anything changes: the earlier times, caption and buttons stay as they
        // were.
        if (chosen == -1) {
            show_message("non hai selezionato la localita'", kButtonsOk);
            return;
        }
        // A date that cannot be read or numbered leaves by exception to the handler below, whose
        // message asks the user to check the date.
        const CalendarDate date = date_from_fields(program_text(Txt_giorno->text()), program_text(Txt_mese->text()),
                                                   program_text(txt_anno->text()));
        const std::int16_t day = day_number(date);
        float sunrise = 0.0f, true_noon = 0.0f, sunset = 0.0f;
        // The three times come back through the last three arguments. The call may also show the
        // polar message through the toolkit.
        Orari_sole(*module_, *toolkit_, day, kZoneMeridian, sunrise, true_noon, sunset);
        // After the polar message the sums put sunrise after sunset: there is no rising or
        // setting to show, only true noon.
        const bool polar = sunrise > sunset;
        // The second argument says whether there is a time to show. If sunrise came back as 13 and
        // sunset as 11, polar is true and both get false, while true noon is printed as usual.
        show_time(lbl_sorge, qt_text(time_text(sunrise, !polar)));
        show_time(lbl_mezz, qt_text(time_text(true_noon)));
        show_time(lbl_tram, qt_text(time_text(sunset, !polar)));
        // Read again because a message box may have been open in between; the index is checked
        // against the list before it is used.
        const std::int16_t again = toolkit_->selection_index();
        if (again < 0 || again >= cmb_paesi->count())
            throw Failure(kFailureOutOfRange, "Nessuna localita' all'indice " + std::to_string(again));
        set_localita_caption(cmb_paesi->itemText(again));
        cmd_mappa->show();
        // Row and date are stored together, and only once everything above has succeeded, so
        // show_table does not meet a new row with an old date.
        last_row_ = again;
        last_date_ = date;
        cmd_tabella->show();
        // An open table follows each calculation.
        if (table_ && table_->isVisible()) show_table(false);
    } catch (const std::exception& e) {
        const Failure f = as_failure(e);
        set_localita_caption(QStringLiteral(" aTTENZIONE Pribabile errore "));
        // The map would otherwise be asked for the warning text.
        cmd_mappa->hide();
        // last_row_ still holds the previous success; hiding the button keeps the user from
        // opening that table after a failed calculation.
        cmd_tabella->hide();
        const std::string prompt =
            std::to_string(f.number()) + "  " + f.description() + "\r\n" + "controllare la data";
        show_message(prompt, kButtonsOk);
    }
}

void frm_solmira::cmd_mappa_Click()
{
    try {
        // Taken from the caption, which names the calculated commune, and not from the list, where
        // the user may have chosen another since.
        const std::string commune = map_commune_text(program_text(lbl_localita->text()));
        const QString address = qt_text(map_address(map_base_address(), commune));
        // Without a service the browser is opened directly. A false result becomes an exception,
        // so that it ends in the same message as a failure to build the address.
        if (!(services_.open_url ? services_.open_url(address) : open_in_browser(address)))
            throw Failure(kFailureInvalidOperation, "Il browser non si e' aperto");
        // Hidden only after the browser has opened; the next calculation shows it again. After a
        // failure it stays, and the user can retry.
        cmd_mappa->hide();
    } catch (const std::exception&) {
        show_message("  Accesso aslla rete Internet  Disattivo", kButtonsOkExclamation, "collegamento Internet");
    }
}

}  // namespace solmira
