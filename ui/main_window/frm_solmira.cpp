// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/frm_solmira.h"

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/places.h"
#include "catalogue/qt_resources.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "data/loader.h"
#include "data/reading.h"
#include "engine/calendar.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "map/map_address.h"
#include "map/open_map.h"
#include "ui/about_box.h"
#include "ui/instance_lock.h"
#include "ui/main_window/command_button.h"
#include "ui/main_window/date_field.h"
#include "ui/main_window/layout_fonts.h"
#include "ui/main_window/locality_finder.h"
#include "ui/main_window/window_layout.h"
#include "ui/year_window/table_window.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <string_view>
#include <unordered_map>

namespace solmira {
namespace {

const QColor kPureBlue(0, 0, 255);
const QColor kPureRed(255, 0, 0);
constexpr float kZoneMeridian = 15.0f;
const QString kChoosePrompt = QStringLiteral(" Selezionare un paese");

// The application-wide busy pointer for as long as it lives, also when the load fails.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The value of a field's text by the lenient number reading; a field holds at most four
// characters, so no reading can overflow.
double value_of(const QString& text) { return lenient_number(program_text(text)); }

// A picture at the screen's scale: on any screen scaled above 100 %, the one drawn at twice the
// pixels ("name@2x.ext", which the reader marks with its pixel ratio), else the plain one.
// The icon's images a window's frame and task bar take, up to 64 pixels; the 256 is for file
// managers, which read it from the program's file, and decoding it would cost start-up a
// quarter of a megabyte.
QIcon window_icon()
{
    QIcon icon;
    QImageReader reader(QStringLiteral(":/pictures/solmira.ico"));
    for (int i = 0; i < reader.imageCount(); ++i) {
        QImage image;
        if (reader.jumpToImage(i) && reader.size().width() <= 64 && reader.read(&image))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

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

frm_solmira::frm_solmira(WindowServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      module_(std::make_unique<Module1>())
{
    setObjectName(QStringLiteral("frm_solmira"));
    setWindowTitle(QStringLiteral("S O L M I R A    D E L   S O L E"));
    setWindowIcon(window_icon());
    background_ = load_picture(QStringLiteral(":/pictures/sky.jpg"));
    use_system_colours();
    build_controls();
    // Placed, not centred; fixed in size.
    setGeometry(kClientArea.x, kClientArea.y, kClientArea.width, kClientArea.height);
    setFixedSize(kClientArea.width, kClientArea.height);
    search_ = std::make_unique<CommuneSearch>(communes_);
    toolkit_ = std::make_unique<QtToolkit>(cmb_paesi, communes_, search_.get(), this, services_.show_message);
    finder_ = new LocalityFinder(cmb_paesi, communes_, search_.get());
    finder_->set_prompt(kChoosePrompt);
    finder_->keep_clear({Cmd_calcola, cmd_mappa});
    // I miei luoghi, read again whenever the window comes back to the front (the year's window is
    // where they change), each in the comune of its nearest point.
    finder_->set_saved_places([this] {
        if (!saved_offers_) {
            saved_offers_.emplace();
            const PlaceMaker places(*communes_, *search_, *module_);
            const SavedPlaces saved;
            for (const SavedPlace& p : saved.places())
                saved_offers_->append({p, places.nearest_row(p.latitude, p.longitude)});
        }
        return *saved_offers_;
    });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frm_solmira::show_about);
}

frm_solmira::~frm_solmira()
{
    // The Qt children (the list's model and finder, the year's table) point into search_ and
    // module_, which go before QWidget's destructor would delete them: delete them here, while
    // those still live, and without their signals reaching a window half taken down.
    for (QObject* o : findChildren<QObject*>()) o->disconnect(this);
    while (!children().isEmpty()) delete children().first();
}

void frm_solmira::use_system_colours()
{
    // The window's own colour shows nowhere while the picture covers the client area.
    QPalette pal = QApplication::palette(this);
    pal.setColor(QPalette::Window, QColor(150, 198, 240));
    // The labels take the system's colours by role, and those stay as they are whether the window
    // is active or not: Qt's inactive group would turn the times black and fade the frame's
    // captions behind a message box or another window. No control here is ever disabled.
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        pal.setBrush(QPalette::Inactive, role, pal.brush(QPalette::Active, role));
    }
    setPalette(pal);
}

void frm_solmira::changeEvent(QEvent* event)
{
    // New system colours: the inactive ones follow the active ones again.
    if (event->type() == QEvent::ApplicationPaletteChange) use_system_colours();
    if (event->type() == QEvent::ActivationChange) saved_offers_.reset();
    QWidget::changeEvent(event);
}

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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Informazioni su Solmira"), this, &frm_solmira::show_about);
    menu->popup(event->globalPos());
}

void frm_solmira::show_about()
{
    if (!about_) about_ = new AboutBox(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void frm_solmira::cmd_tabella_Click() { show_table(true); }

void frm_solmira::show_table(bool bring_forward)
{
    if (last_row_ < 0) return;
    try {
        if (!table_) {
            table_ = new TableWindow(*module_, *services_.resources, services_.show_message, this);
            connect(table_, &TableWindow::help_requested, this, &frm_solmira::show_about);
            table_->set_places(communes_, search_.get());
        }
        // The comune's own point, whose times the main window shows; a locality or a saved place
        // chosen in the list for the comune calculated, its own point.
        const PlaceMaker places(*communes_, *search_, *module_);
        const std::optional<Locality>& locality = finder_->chosen_locality();
        const std::optional<SavedPlace>& saved = finder_->chosen_saved();
        Place place = places.commune(last_row_);
        if (locality && finder_->chosen_locality_row() == last_row_)
            place = places.locality(*locality);
        else if (saved && finder_->chosen_saved_row() == last_row_)
            place = places.saved(*saved);
        if (bring_forward)
            table_->show_year(place, last_date_);
        else
            table_->set_year(place, last_date_);
    } catch (const std::exception& e) {
        show_message(failure_text(as_failure(e)), MessageKind::Warning);
    }
}

QWidget* frm_solmira::make_control(const ControlLayout& c, QWidget* parent)
{
    const QString name = QString::fromLatin1(c.name);
    const QString text = c.text ? QString::fromUtf8(c.text) : QString();
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::Label: {
            auto* l = new QLabel(text, parent);
            l->setTextFormat(Qt::PlainText);
            w = l;
            break;
        }
        case ControlKind::Picture: {
            auto* l = new QLabel(parent);
            l->setPixmap(load_picture(text));
            l->setScaledContents(true);  // stretched, proportions not kept
            w = l;
            break;
        }
        case ControlKind::Frame:
            w = new QFrame(parent);
            break;
        case ControlKind::DateField:
            // Two digits for the day and the month, four for the year.
            w = new DateField(name, std::string_view(c.name) == "txt_anno" ? 4 : 2, parent);
            break;
        case ControlKind::List: {
            auto* list = new QComboBox(parent);
            // Editable at once: its edit area then takes its place in the focus chain here.
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an entry
            list->setMaxVisibleItems(16);
            // Nothing may walk all ~8,000 entries to size the list.
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            auto* view = new QListView(list);
            view->setUniformItemSizes(true);
            list->setView(view);
            w = list;
            break;
        }
        case ControlKind::Button:
            w = new CommandButton(name, text, parent);
            break;
    }
    w->setObjectName(name);
    w->setGeometry(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    if (c.font.pixels) w->setFont(layout_font(c.font));
    return w;
}

void frm_solmira::build_controls()
{
    // Creation order is the stacking order, and the tab order of the controls that take the focus.
    std::unordered_map<std::string_view, QWidget*> made;
    for (const ControlLayout& c : kWindowLayout)
        made[c.name] = make_control(c, std::string_view(c.parent) == kWindowName ? this : made.at(c.parent));
    auto control = [&made]<typename T>(T*& member, std::string_view name) {
        member = qobject_cast<T*>(made.at(name));
        if (!member) qFatal("the layout's %s is not of its member's kind", name.data());
    };
    control(Label1, "Label1");
    control(img_sorge, "img_sorge");
    control(img_mezz, "img_mezz");
    control(img_tram, "img_tram");
    control(lbl_localita, "lbl_localita");
    control(Label2, "Label2");
    control(Label3, "Label3");
    control(Label4, "Label4");
    control(lbl_sorge, "lbl_sorge");
    control(lbl_mezz, "lbl_mezz");
    control(lbl_tram, "lbl_tram");
    control(Fra_param, "Fra_param");
    control(Label5, "Label5");
    control(Label6, "Label6");
    control(Label7, "Label7");
    control(Txt_giorno, "Txt_giorno");
    control(Txt_mese, "Txt_mese");
    control(txt_anno, "txt_anno");
    control(Label8, "Label8");
    control(Label9, "Label9");
    control(Label10, "Label10");
    control(cmb_paesi, "cmb_paesi");
    control(Cmd_calcola, "Cmd_calcola");
    control(cmd_mappa, "cmd_mappa");
    control(cmd_tabella, "cmd_tabella");
    control(lbl_info, "lbl_info");
    set_looks();

    describe_for_screen_readers();

    setTabOrder(Txt_giorno, Txt_mese);
    setTabOrder(Txt_mese, txt_anno);
    setTabOrder(txt_anno, cmb_paesi);
    setTabOrder(cmb_paesi, Cmd_calcola);
    setTabOrder(Cmd_calcola, cmd_mappa);
    setTabOrder(cmd_mappa, cmd_tabella);

    connect(Txt_giorno, &QLineEdit::textChanged, this, &frm_solmira::Txt_giorno_Change);
    connect(Txt_mese, &QLineEdit::textChanged, this, &frm_solmira::Txt_mese_Change);
    connect(txt_anno, &QLineEdit::textChanged, this, &frm_solmira::txt_anno_Change);
    connect(Txt_giorno, &DateField::focusLost, this, &frm_solmira::Txt_giorno_LostFocus);
    connect(Txt_mese, &DateField::focusLost, this, &frm_solmira::Txt_mese_LostFocus);
    connect(Cmd_calcola, &QPushButton::clicked, this, &frm_solmira::Cmd_calcola_Click);
    connect(cmd_mappa, &QPushButton::clicked, this, &frm_solmira::cmd_mappa_Click);
    connect(cmd_tabella, &QPushButton::clicked, this, &frm_solmira::cmd_tabella_Click);
}

void frm_solmira::set_looks()
{
    // Alignment and colour roles by the part each label plays.
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    for (QLabel* l : {Label1, Label2, Label3, Label4}) {
        l->setAlignment(centred);
        l->setForegroundRole(QPalette::WindowText);
    }
    lbl_localita->setAlignment(Qt::AlignCenter);
    lbl_localita->setForegroundRole(QPalette::WindowText);
    {
        QPalette pal = lbl_localita->palette();
        pal.setColor(QPalette::WindowText, kPureBlue);
        lbl_localita->setPalette(pal);
    }
    for (QLabel* l : {lbl_sorge, lbl_mezz, lbl_tram}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setForegroundRole(QPalette::ButtonText);
        l->setBackgroundRole(QPalette::HighlightedText);  // the active title-bar text colour
        l->setAutoFillBackground(true);
        l->setToolTip(QStringLiteral("Ora solare (UTC+1). Con l'ora legale, in estate, aggiungere un'ora."));
    }
    Fra_param->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Fra_param->setBackgroundRole(QPalette::Highlight);
    Fra_param->setAutoFillBackground(true);
    for (QLabel* l : {Label5, Label6, Label7}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setForegroundRole(QPalette::Light);
    }
    for (QLabel* l : {Label8, Label9, Label10}) {
        l->setAlignment(centred);
        l->setForegroundRole(QPalette::Light);
    }
    lbl_info->setAlignment(centred);
    lbl_info->setForegroundRole(QPalette::ButtonText);

    communes_ = new CommuneModel(cmb_paesi);
    cmb_paesi->setModel(communes_);

    Cmd_calcola->setToolTip(QStringLiteral("clicca qui per eseguire i calcoli dopo aver selezionato la localita"));
    cmd_mappa->setToolTip(
        QStringLiteral("Visualizza la cartina topografica  (necessita del collegamento in internet)"));
    cmd_tabella->setToolTip(
        QStringLiteral("La tabella dell'anno per questa localita: crepuscolo, alba, mezzogiorno, "
                       "tramonto e durata del giorno, da salvare o stampare"));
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
        caption->setBuddy(field);
        field->setAccessibleName(caption->text());
    }
    txt_anno->setAccessibleDescription(QStringLiteral("Anno a quattro cifre, oppure due"));
    cmb_paesi->setAccessibleName(QString::fromUtf8("Località"));
    Label8->setBuddy(cmb_paesi);
    cmb_paesi->setAccessibleDescription(
        QStringLiteral("Scrivere una parte del nome del comune e sceglierlo tra quelli proposti"));
    for (QLabel* time : {lbl_sorge, lbl_mezz, lbl_tram}) show_time(time, time->text());
}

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

void frm_solmira::show_message(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title)
{
    toolkit_->message_box(prompt, kind, title);
}

// ---- start-up ----

frm_solmira::Start frm_solmira::Form_Load()
{
    cmd_mappa->hide();
    cmd_tabella->hide();
    if (services_.previous_instance && services_.previous_instance()) {
        toolkit_->show(message_request("questo programma è gia attivo", MessageKind::Plain, std::nullopt, nullptr));
        return Start::AlreadyRunning;
    }
    {
        QPalette pal = lbl_localita->palette();
        pal.setColor(QPalette::WindowText, kPureRed);
        lbl_localita->setPalette(pal);
    }
    cmb_paesi->setCurrentIndex(-1);
    cmb_paesi->setEditText(kChoosePrompt);
    Txt_giorno->setFocus();
    show();
    lbl_info->setText(QStringLiteral("Imposta la data,  seleziona una localita,  clicca su calcola "));
    lbl_info->hide();
    Cmd_calcola->hide();
    QCoreApplication::processEvents();
    set_localita_caption(QStringLiteral("sta caricando i dati.... attendere"));
    {
        BusyPointer busy;
        // Paint the notice now: nothing else is processed before the load ends.
        lbl_localita->repaint();
        carica_dati(*module_, *toolkit_, *services_.resources);
        toolkit_->flush_localities();
    }
    QCoreApplication::processEvents();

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

int frm_solmira::run()
{
    try {
        if (Form_Load() == Start::AlreadyRunning) return 0;
    } catch (const std::exception& e) {
        MessageRequest r;
        r.prompt = QStringLiteral("Impossibile avviare il programma: i dati interni sono danneggiati.\n\nErrore ") +
                   qt_text(failure_text(as_failure(e), ": "));
        r.title = QApplication::applicationName();
        r.kind = MessageKind::Critical;
        r.parent = isVisible() ? this : nullptr;
        toolkit_->show(r);
        return 1;
    }
    return QApplication::exec();
}

// ---- date fields ----

void frm_solmira::Txt_giorno_Change()
{
    if (value_of(Txt_giorno->text()) > 31.0) Txt_giorno->setText(QString());
    Txt_giorno->setCursorPosition(static_cast<int>(Txt_giorno->text().size()));
}

void frm_solmira::Txt_mese_Change()
{
    if (value_of(Txt_mese->text().left(1)) > 1.0) Txt_mese->setText(QString());
    if (value_of(Txt_mese->text()) > 12.0) Txt_mese->setText(QString());
    Txt_mese->setCursorPosition(static_cast<int>(Txt_mese->text().size()));
}

void frm_solmira::txt_anno_Change() { txt_anno->setCursorPosition(static_cast<int>(txt_anno->text().size())); }

void frm_solmira::take_focus_back(DateField* field)
{
    // Taking the focus back makes the field that had just received it lose it; if that field
    // fails its own leave guard too, the first field keeps the focus instead of a ping-pong.
    if (taking_focus_back_) return;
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
    if (!(value_of(Txt_mese->text()) > 0.0)) take_focus_back(Txt_mese);
}

// ---- commands ----

void frm_solmira::Cmd_calcola_Click()
{
    try {
        // Typed, not picked: the text alone says whether a locality was asked for.
        const QString typed = cmb_paesi->currentText();
        const bool picked = cmb_paesi->currentIndex() >= 0 && cmb_paesi->itemText(cmb_paesi->currentIndex()) == typed;
        const std::int16_t chosen = toolkit_->selection_index();
        if (!picked) finder_->take_typed(typed, chosen);
        if (chosen == -1) {
            show_message("non hai selezionato la localita'", MessageKind::Plain);
            return;
        }
        const CalendarDate date = date_from_fields(program_text(Txt_giorno->text()), program_text(Txt_mese->text()),
                                                   program_text(txt_anno->text()));
        const std::int16_t day = day_number(date);
        show_sun(calculate_sun(chosen, day));
        if (chosen < 0 || chosen >= cmb_paesi->count())
            throw Failure(kFailureOutOfRange, "Nessuna localita' all'indice " + std::to_string(chosen));
        set_localita_caption(cmb_paesi->itemText(chosen));
        cmd_mappa->show();
        last_row_ = chosen;
        last_date_ = date;
        cmd_tabella->show();
        // An open table follows each calculation.
        if (table_ && table_->isVisible()) show_table(false);
    } catch (const std::exception& e) {
        set_localita_caption(QStringLiteral(" aTTENZIONE Pribabile errore "));
        // The map would otherwise be asked for the warning text.
        cmd_mappa->hide();
        cmd_tabella->hide();
        show_message(failure_text(as_failure(e)) + "\r\n" + "controllare la data", MessageKind::Plain);
    }
}

SolarDay frm_solmira::calculate_sun(std::int16_t chosen, std::int16_t day)
{
    const SolarDay sun = solar_day_of(*module_, chosen, day, kZoneMeridian);
    if (sun.polar()) show_polar_message(*toolkit_);
    return sun;
}

void frm_solmira::show_sun(const SolarDay& sun)
{
    // On a polar day there is no rising or setting to show, only true noon.
    show_time(lbl_sorge, qt_text(time_text(sun.sunrise, !sun.polar())));
    show_time(lbl_mezz, qt_text(time_text(sun.true_noon)));
    show_time(lbl_tram, qt_text(time_text(sun.sunset, !sun.polar())));
}

void frm_solmira::cmd_mappa_Click()
{
    try {
        const std::string commune = map_commune_text(program_text(lbl_localita->text()));
        const QString address = qt_text(map_address(map_base_address(), commune));
        if (!(services_.open_url ? services_.open_url(address) : open_in_browser(address)))
            throw Failure(kFailureInvalidOperation, "Il browser non si e' aperto");
        cmd_mappa->hide();
    } catch (const std::exception&) {
        show_message("  Accesso aslla rete Internet  Disattivo", MessageKind::Warning, "collegamento Internet");
    }
}

}  // namespace solmira
