// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/table_window.h"
#include "ui/year_window/place_dialog.h"
#include "ui/year_window/terrain_fetch.h"

#include "almanac/almanac_text.h"
#include "almanac/calendar_file.h"
#include "almanac/moon_text.h"
#include "almanac/year_pictures.h"
#include "catalogue/qt_resources.h"
#include "catalogue/saved_places.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "data/point_text.h"
#include "ui/pictures/moon_views.h"
#include "ui/pictures/picture_pages.h"
#include "ui/year_window/almanac_pages.h"
#include "ui/year_window/file_saving.h"
#include "ui/year_window/moon_page.h"
#include "ui/year_window/year_table_view.h"
#include "ui/year_window/year_views.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>

namespace solmira {
namespace {

const QString kSettingClock = QStringLiteral("tabella/ora_orologio");
const QString kSettingFolder = QStringLiteral("tabella/cartella");
constexpr int kLeastRows = 8;     // rows the smallest window still shows
constexpr int kOpeningRows = 20;  // and the window as it opens
constexpr int kClipboardAttempts = 10;
constexpr unsigned long kClipboardPauseMs = 50;

// The program's few settings, in an INI file of the user's (the same on every system).
std::unique_ptr<QSettings> settings() { return program_settings(); }

// The last folder a table was saved in; the first time, the user's documents.
QString save_folder()
{
    const QString last = settings()->value(kSettingFolder).toString();
    if (!last.isEmpty() && QDir(last).exists()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString ask_save_path(QWidget* parent, const SaveQuestion& q)
{
    const SharedDialogStateGuard shared_state;
    QFileDialog dialog(parent, q.title, q.proposed_path, q.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(q.suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// A screen reader is told the year's window is a window; a plain widget would be a "filler".
QAccessibleInterface* window_accessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("solmira::TableWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

TableWindow::TableWindow(const Module1& module, ResourceSource& resources, MessagePresenter presenter, QWidget* parent)
    : QWidget(parent, Qt::Window),
      module_(module),
      presenter_(std::move(presenter)),
      choose_path_(&ask_save_path),
      has_printer_([] { return !QPrinterInfo::availablePrinters().isEmpty(); })
{
    static const bool accessible_installed = (QAccessible::installFactory(&window_accessible), true);
    (void)accessible_installed;
    setObjectName(QStringLiteral("frm_tabella"));
    horizons_ = new HorizonSource(resources, {}, this);
    place_horizons_ = std::make_unique<PlaceHorizons>(*horizons_);
    connect(horizons_, &HorizonSource::horizon_ready, this, [this](int key, const HorizonAnswer& answer) {
        if (key != place_horizons_->key(place_)) return;
        horizon_line_ = answer.source;
        set_horizon(answer.horizon ? &*answer.horizon : nullptr);
        offer_terrain_button();
    });
    connect(horizons_, &HorizonSource::files_refused, this, [this](const QStringList& messages) {
        // Told once the window has settled, not in the middle of a calculation.
        const QString prompt =
            messages.join(QStringLiteral("\n\n")) + QString::fromUtf8(
                                                        "\n\nI file della cartella \"%1\" che non sono tessere valide "
                                                        "restano da parte; gli altri si usano.")
                                                        .arg(QDir::toNativeSeparators(horizons_->folder()));
        QMetaObject::invokeMethod(
            this, [this, prompt] { tell(prompt, MessageKind::Warning); }, Qt::QueuedConnection);
    });
    try {
        clock_.emplace(resources.fetch("ore", "stringa"));
    } catch (const Failure&) {
        // Without Italy's clock data only standard time is offered.
    }

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lbl_intestazione"));
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    basis_label_ = new QLabel(QStringLiteral("&Ora mostrata:"), this);
    basis_label_->setObjectName(QStringLiteral("lbl_ora"));
    basis_ = new QComboBox(this);
    basis_->setObjectName(QStringLiteral("cmb_ora"));
    basis_->addItem(QStringLiteral("Ora solare (UTC+1)"));
    if (clock_) basis_->addItem(QStringLiteral("Ora dell'orologio"));
    basis_->setAccessibleDescription(QStringLiteral("Il tempo in cui la tabella dà gli orari"));
    basis_label_->setBuddy(basis_);
    basis_->setCurrentIndex(clock_ && settings()->value(kSettingClock, false).toBool() ? 1 : 0);
    connect(basis_, &QComboBox::currentIndexChanged, this, [this](int i) {
        settings()->setValue(kSettingClock, i == 1);
        rebuild();
    });
    auto button = [this](const char* name, const QString& text, const QString& description) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(description);
        b->setAccessibleDescription(description);
        return b;
    };
    QPushButton* csv = button("cmd_csv", QString::fromUtf8("&CSV…"),
                              QStringLiteral("Salva la tabella in un file CSV, per un foglio di calcolo"));
    QPushButton* pdf = button("cmd_pdf", QString::fromUtf8("&PDF…"),
                              QStringLiteral("Salva la tabella in un file PDF, pronto da stampare"));
    QPushButton* print = button("cmd_stampa", QString::fromUtf8("&Stampa…"),
                                QStringLiteral("Mostra l'anteprima di stampa della tabella, da cui stamparla"));
    connect(csv, &QPushButton::clicked, this, [this] { offer_save(QStringLiteral("CSV"), &TableWindow::write_csv); });
    connect(pdf, &QPushButton::clicked, this, [this] { offer_save(QStringLiteral("PDF"), &TableWindow::write_pdf); });
    connect(print, &QPushButton::clicked, this, &TableWindow::print);
    terrain_ = button("cmd_terreno", QString::fromUtf8("Scarica il &terreno…"),
                      QString::fromUtf8("Scarica da Internet i dati del terreno che servono all'orizzonte del luogo"));
    terrain_->hide();
    connect(terrain_, &QPushButton::clicked, this, &TableWindow::offer_terrain);
    place_button_ = button("cmd_luogo", QString::fromUtf8("&Luogo…"),
                           QString::fromUtf8("Sceglie il luogo: il punto del comune, una sua frazione, uno dei miei "
                                             "luoghi, coordinate o un punto sulla carta del rilievo"));
    place_button_->hide();  // until the window knows the catalogue
    connect(place_button_, &QPushButton::clicked, this, &TableWindow::offer_place);

    view_ = new YearTableView(this);
    view_->setObjectName(QStringLiteral("tab_anno"));
    model_ = new AlmanacModel(view_);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->verticalHeader()->hide();
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab leaves the table for the next control instead of walking its cells.
    view_->setTabKeyNavigation(false);
    view_->setAccessibleName(QStringLiteral("Tabella dell'anno"));
    rows_area_ = view_->viewport();
    if (clock_) {
        other_view_ = new YearTableView(this);
        other_view_->hide();
        other_model_ = std::make_unique<AlmanacModel>(nullptr);
        other_view_->setModel(other_model_.get());
    }
    rows_area_->installEventFilter(this);

    views_ = new YearViews(view_, this);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < model_->rowCount())
            views_->set_day(model_->days()[static_cast<std::size_t>(i.row())].date);
    });
    // A day chosen in the year's chart is the table's chosen row too.
    connect(views_, &YearViews::day_chosen, this, [this](const CalendarDate& date) {
        const auto& days = model_->days();
        const auto it = std::find_if(days.begin(), days.end(), [&](const AlmanacDay& d) { return d.date == date; });
        if (it != days.end()) view_->selectRow(static_cast<int>(it - days.begin()));
    });
    moon_ = new MoonPage(this);
    views_->add_moon(moon_);
    connect(moon_->export_button(), &QPushButton::clicked, this,
            [this] { offer_save(QStringLiteral("ICS"), &TableWindow::write_ics); });
    QPushButton* picture = views_->save_button();
    connect(picture, &QPushButton::clicked, this,
            [this] { offer_save(QStringLiteral("PNG"), &TableWindow::write_png); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(basis_label_);
    tools->addWidget(basis_);
    tools->addStretch();
    for (QPushButton* b : {terrain_, csv, pdf, print, picture}) tools->addWidget(b);
    // Tab goes through the place, the tools, then the tabs, then the page shown (the tab widget stands for
    // its tab bar, which takes its focus).
    QWidget* order[] = {place_button_,
                        basis_,
                        terrain_,
                        csv,
                        pdf,
                        print,
                        picture,
                        views_,
                        view_,
                        views_->sky_view(),
                        views_->moon_box(),
                        views_->year_view(),
                        moon_->table()};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    auto* layout = new QVBoxLayout(this);
    // The place beside its heading: the tools' row is as wide as the window may be already.
    auto* top = new QHBoxLayout;
    top->addWidget(heading_, 1);
    top->addWidget(place_button_, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addLayout(tools);
    layout->addWidget(views_);

    // Ctrl+C copies the selection whichever control has the focus; the basis box would take it
    // for a search of its items, the table for a copy of one cell.
    for (QWidget* w :
         std::initializer_list<QWidget*>{basis_, place_button_, terrain_, csv, pdf, print, picture, views_->tabBar(),
                                         view_, views_->sky_view(), views_->moon_box(), views_->year_view(),
                                         moon_->table(), moon_->month_view(), moon_->export_button(), moon_->sun_box()})
        w->installEventFilter(this);
    auto* close_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close_key, &QShortcut::activated, this, &QWidget::close);
    auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help_key, &QShortcut::activated, this, &TableWindow::help_requested);
}

void TableWindow::request_horizon()
{
    const std::optional<HorizonAnswer> answer = place_horizons_->request(place_);
    horizon_line_ = answer ? answer->source : QString::fromUtf8("orizzonte in calcolo dai file dell'utente…");
    horizon_ = answer ? answer->horizon : std::nullopt;
    views_->set_horizon(horizon_ ? &*horizon_ : nullptr);
    offer_terrain_button();
}

void TableWindow::offer_terrain_button()
{
    // Offered while the terrain could say more: no horizon from it, or one whose data end short.
    const bool whole = horizon_ && horizon_->kind == HorizonKind::terrain;
    terrain_->setVisible(!whole && !horizons_->folder().isEmpty() &&
                         !missing_tiles(point_.lat, point_.long_, horizons_->folder()).empty());
}

void TableWindow::set_places(const CommuneModel* communes, CommuneSearch* search)
{
    communes_ = communes;
    search_ = search;
    place_button_->setVisible(communes_ && search_);
}

void TableWindow::offer_place()
{
    if (!communes_ || !search_ || place_.record < 1) return;
    try {
        const PlaceMaker maker(*communes_, *search_, module_);
        std::vector<Place> choices{maker.commune(place_.row())};
        for (const Locality& l : search_->localities())
            if (l.record == place_.record && l.has_point()) choices.push_back(maker.locality(l));
        SavedPlaces saved;
        const QString user = horizons_->folder();
        PlaceDialog dialog(
            place_, std::move(choices), saved,
            [&maker](double latitude, double longitude, const QString& name) {
                return maker.point(latitude, longitude, name.toStdString());
            },
            folder_tiles(user.isEmpty() ? QStringList{QStringLiteral(":/terreno")}
                                        : QStringList{user, QStringLiteral(":/terreno")}),
            this);
        if (dialog.exec() == QDialog::Accepted) set_year(dialog.place(), date_);
    } catch (const std::exception& e) {
        tell(QString::fromStdString(as_failure(e).description()), MessageKind::Warning);
    }
}

void TableWindow::offer_terrain()
{
    const std::vector<TileCorner> tiles = missing_tiles(point_.lat, point_.long_, horizons_->folder());
    if (tiles.empty()) return offer_terrain_button();
    auto* dialog = new TerrainFetchDialog(commune_, tiles, horizons_->folder(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &TerrainFetchDialog::tiles_added, this, [this] {
        request_horizon();
        rebuild();
    });
    dialog->open();
}

void TableWindow::set_year(const Place& place, CalendarDate date)
{
    place_ = place;
    const bool own_point = place.kind == PlaceKind::commune;
    commune_ = qt_text(own_point ? place.commune : place_title(place));
    province_ = own_point ? qt_text(place.province) : QString();
    point_.lat = static_cast<float>(place.latitude);
    point_.long_ = static_cast<float>(std::fabs(place.longitude));
    date_ = date;
    request_horizon();
    setWindowTitle(own_point ? QString::fromUtf8("Tabella %1 – %2 (%3)").arg(date.year).arg(commune_, province_)
                             : QString::fromUtf8("Tabella %1 – %2").arg(date.year).arg(commune_));
    rebuild();
    const int row = model_->row_of(date);
    if (row >= 0) {
        view_->selectRow(row);
        view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
        views_->set_day(date);
    } else {
        view_->clearSelection();
        view_->scrollToTop();
    }
}

void TableWindow::show_year(const Place& place, CalendarDate date)
{
    set_year(place, date);
    // The focus on the table, where the keys move through the days.
    view_->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    // Measured again now that the window's frame is known, and within the screen with it.
    set_least_size();
    keep_on_screen();
    // Centred again now that the table has its real height.
    if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TableWindow::keep_on_screen()
{
    // The window system places a new window where it likes (over the smaller main window, which
    // puts a wide one above and left of the screen): moved into the screen's work area, and no
    // larger than it.
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QSize decoration = frameGeometry().size() - size();
    const QSize most = area.size() - decoration;
    if (width() > most.width() || height() > most.height())
        resize(std::min(width(), most.width()), std::min(height(), most.height()));
    const QRect frame = frameGeometry();
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft()) move(x, y);
}

QString TableWindow::heading_text() const
{
    // The second line says what the times are, and where that is not the whole story: each a
    // sentence of its own.
    const bool clock_time = model_->clock_time();
    QString basis = QStringLiteral("Orari in ") + (!clock_time ? QStringLiteral("ora solare (UTC+1)")
                                                   : summer_time_in(*clock_, date_.year)
                                                       ? QStringLiteral("ora dell'orologio (ora legale compresa)")
                                                       : QStringLiteral("ora dell'orologio"));
    if (model_->next_days()) basis += QStringLiteral("; ") + qt_text(next_day_legend());
    bool first = true;
    for (const std::string& note :
         {year_accuracy_notice(date_.year), clock_time_note(date_.year, clock_time), calendar_notice(date_.year)}) {
        if (note.empty()) continue;
        basis += (first ? QStringLiteral(". ") : QStringLiteral(" ")) + qt_text(note);
        first = false;
    }
    // One decimal mark for every number the window writes.
    auto degrees = [](float v) {
        return QString::number(double{v}, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    if (place_.kind != PlaceKind::commune)
        return QString::fromUtf8("%1, %2 – anno %3\n%4 – %5")
            .arg(commune_, qt_text(point_text(point_.lat, point_.long_)))
            .arg(date_.year)
            .arg(basis, horizon_line_);
    return QString::fromUtf8("%1, provincia %2 – latitudine %3 N, longitudine %4 E – anno %5\n%6 – %7")
        .arg(commune_, province_)
        .arg(degrees(point_.lat), degrees(point_.long_))
        .arg(date_.year)
        .arg(basis, horizon_line_);
}

void TableWindow::rebuild()
{
    // The same days stay selected whatever the basis.
    std::set<int> selected;
    if (view_->selectionModel())
        for (const QModelIndex& i : view_->selectionModel()->selectedRows()) selected.insert(i.row());
    const int current = view_->currentIndex().row();

    const bool clock_time = clock_ && basis_->currentIndex() == 1;
    model_->set_days(
        year_table(module_, point_, date_.year, clock_time ? &*clock_ : nullptr, horizon_ ? &*horizon_ : nullptr),
        clock_time);
    if (other_model_)
        other_model_->set_days(
            year_table(module_, point_, date_.year, clock_time ? nullptr : &*clock_, horizon_ ? &*horizon_ : nullptr),
            !clock_time);
    heading_->setText(heading_text());
    ClockBasis basis = standard_time_basis();
    if (clock_time) basis = place_clock_basis(*clock_, point_);
    views_->set_year(model_->days(), {point_.lat, point_.long_}, std::move(basis),
                     province_.isEmpty() ? commune_ : QStringLiteral("%1 (%2)").arg(commune_, province_),
                     clock_time ? QStringLiteral("ora dell'orologio") : QStringLiteral("ora solare (UTC+1)"));
    moon_->set_year(point_, date_.year, clock_time ? &*clock_ : nullptr,
                    (province_.isEmpty() ? commune_ : QStringLiteral("%1 (%2)").arg(commune_, province_)) +
                        QStringLiteral(", ") +
                        (clock_time ? QStringLiteral("ora dell'orologio") : QStringLiteral("ora solare (UTC+1)")),
                    horizon_ ? &*horizon_ : nullptr);

    QItemSelection keep;
    const int last_column = model_->columnCount() - 1;
    for (const int r : selected)
        if (r < model_->rowCount()) keep.select(model_->index(r, 0), model_->index(r, last_column));
    if (current >= 0 && current < model_->rowCount())
        view_->selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    view_->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    measure_columns();
}

void TableWindow::measure_columns()
{
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    natural_ = view_->content_widths();
    if (other_view_) {
        const std::vector<int> other = other_view_->content_widths();
        other_need_ = std::accumulate(other.begin(), other.end(), 0);
    }

    set_least_size();
}

void TableWindow::set_least_size()
{
    // Wide enough for every column as its contents need, the vertical scroll bar beside them;
    // from the fonts, so a wider system font widens the window rather than cutting the texts.
    // But no wider than the screen, which would not let the window grow past it (the table
    // then scrolls and the window's edges stay within reach).
    const int frame = view_->frameWidth() * 2;
    int width = std::max(std::accumulate(natural_.begin(), natural_.end(), 0), other_need_) + frame +
                view_->verticalScrollBar()->sizeHint().width();
    if (const QScreen* s = screen()) {
        const QMargins margins = layout()->contentsMargins();
        // The frame of a window not yet shown is not known; it is measured again once shown.
        const int decoration = isVisible() ? frameGeometry().width() - geometry().width() : 0;
        // The tabs around the table take their frame's width too.
        const int tabs = isVisible() ? views_->width() - view_->width()
                                     : 2 * views_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, views_);
        width = std::min(width, s->availableGeometry().width() - decoration - margins.left() - margins.right() - tabs);
    }
    const int row = view_->verticalHeader()->defaultSectionSize();
    view_->setMinimumSize(width, view_->horizontalHeader()->sizeHint().height() + row * kLeastRows + frame);
    // The tabs around the table keep their least size until told (the window's layout holds it).
    views_->updateGeometry();
    layout()->activate();  // the window's own least size, now
    if (!sized_) {
        sized_ = true;
        const QSize least = minimumSizeHint().expandedTo(minimumSize());
        resize(least.grownBy(QMargins(0, 0, 0, row * (kOpeningRows - kLeastRows))));
    }
    fit_columns();
}

void TableWindow::fit_columns()
{
    // The columns share out the room the table has beyond what they need: no blank band at the
    // right, and no column narrower than its texts.
    if (natural_.empty()) return;
    const int need = std::accumulate(natural_.begin(), natural_.end(), 0);
    const int room = std::max(0, view_->viewport()->width() - need);
    const int columns = static_cast<int>(natural_.size());
    QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, natural_[static_cast<std::size_t>(c)] + room / columns + (c < room % columns ? 1 : 0));
}

void TableWindow::changeEvent(QEvent* event)
{
    // Another font (the system's, or the user's) asks for other widths. Measured once the
    // children have theirs too, which they are given in no particular order.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && !remeasure_pending_ &&
        !natural_.empty()) {
        remeasure_pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                remeasure_pending_ = false;
                measure_columns();
            },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, never followed: the filter also sees the children's last events as they go.
    if (watched == rows_area_) {
        if (event->type() == QEvent::Resize) fit_columns();
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copy_selection();
        return true;
    }
    return false;
}

QString TableWindow::selected_text() const
{
    if (views_->moon_shown()) return moon_->selected_text();
    QStringList header;
    for (int c = 0; c < model_->columnCount(); ++c) header.append(model_->column_header(c));
    return selected_rows_text(*view_, header, [this](int r) -> const QStringList& { return model_->row_texts(r); });
}

void TableWindow::copy_selection()
{
    // The system's clipboard is every program's, and another one may hold it open for a moment
    // (under Windows setting it then fails): a few tries, and a word if none takes, rather than a
    // Ctrl+C that does nothing. Read back, as only the system knows whether it took the text.
    const QString text = selected_text();
    QClipboard* clipboard = QApplication::clipboard();
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt) {
        if (attempt > 0) QThread::msleep(kClipboardPauseMs);
        clipboard->setText(text);
        if (clipboard->text() == text) return;
    }
    tell(QString::fromUtf8("Gli appunti sono in uso da un altro programma: la tabella non è stata copiata.\n"
                           "Riprovare tra poco."),
         MessageKind::Warning);
}

void TableWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy_selection();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TableWindow::tell(const QString& prompt, MessageKind kind)
{
    MessageRequest r;
    r.prompt = prompt;
    r.title = QStringLiteral("Tabella");
    r.kind = kind;
    r.parent = this;
    presenter_(r);
}

void TableWindow::refuse(const QString& path, const QString& why)
{
    // The system's own texts ("Disk full.") may bring their full stop. Paths as the system
    // writes them, also where Qt's reason names the folder.
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    const QString folder = QFileInfo(path).absolutePath();
    reason.replace(folder, QDir::toNativeSeparators(folder));
    tell(QString::fromUtf8("Impossibile scrivere il file \"%1\": %2.\nNessun file è stato scritto.")
             .arg(QDir::toNativeSeparators(path), reason),
         MessageKind::Warning);
}

void TableWindow::offer_save(const QString& kind, bool (TableWindow::*write)(const QString&))
{
    const QString suffix = kind.toLower();
    SaveQuestion q;
    const bool picture = suffix == QLatin1String("png");
    const bool calendar = suffix == QLatin1String("ics");
    q.title = calendar  ? QStringLiteral("Esporta il calendario come iCalendar")
              : picture ? QStringLiteral("Salva l'immagine come %1").arg(kind)
                        : QStringLiteral("Salva la tabella come %1").arg(kind);
    QString name = picture ? commune_ + QLatin1Char(' ') + views_->picture_words() : commune_;
    // The Moon's files apart from the Sun's of the same year.
    if (calendar || (views_->moon_shown() && (suffix == QLatin1String("csv") || suffix == QLatin1String("pdf"))))
        name += QStringLiteral(" luna");
    q.proposed_path = QDir(save_folder()).filePath(file_name_for(name, date_.year, suffix));
    q.filter = QStringLiteral("%1 (*.%2)").arg(calendar ? QStringLiteral("iCalendar") : kind, suffix);
    q.suffix = suffix;
    const QString path = with_suffix(choose_path_(this, q), suffix);
    if (path.isEmpty()) return;
    if ((this->*write)(path)) settings()->setValue(kSettingFolder, QFileInfo(path).absolutePath());
}

AlmanacHeading TableWindow::file_heading() const
{
    AlmanacHeading heading;
    heading.commune = program_text(commune_);
    heading.province = program_text(province_);
    heading.latitude = point_.lat;
    heading.longitude = point_.long_;
    heading.year = date_.year;
    heading.clock_time = model_->clock_time();
    heading.horizon = program_text(horizon_line_);
    return heading;
}

bool TableWindow::write_csv(const QString& path)
{
    const std::string csv =
        views_->moon_shown() ? moon_csv(moon_->days(), file_heading()) : almanac_csv(model_->days(), file_heading());
    const QString why = save_whole(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
    if (!why.isEmpty()) refuse(path, why);
    return why.isEmpty();
}

bool TableWindow::write_ics(const QString& path)
{
    // In UTC whatever the window shows: from the standard-time days, as the Sun's events too.
    std::vector<AlmanacDay> sun;
    if (moon_->calendar_with_sun()) sun = year_table(module_, point_, date_.year);
    const std::string place = program_text(QStringLiteral("%1 (%2)").arg(commune_, province_));
    const std::string ics =
        calendar_file(moon_table(point_, date_.year), {place, date_.year, moon_->calendar_with_sun() ? &sun : nullptr});
    const QString why = save_whole(path, QByteArray(ics.data(), static_cast<qsizetype>(ics.size())));
    if (!why.isEmpty()) refuse(path, why);
    return why.isEmpty();
}

namespace {

// What the PDF and the printout hold: the year of the tab shown, the Sun's table and its pictures,
// or the Moon's table and its months.
struct PaperYear {
    PagedTable table;
    QString heading;
    std::function<FollowingPages(const QSize& page)> following;  // for a printable area of that size
};

PaperYear paper_year(const AlmanacModel& sun, YearViews& views, MoonPage& moon, QString heading)
{
    if (!views.moon_shown()) {
        FollowingPages pictures = picture_pages(views.scene(), views.chart());
        return {paged_table(sun), heading, [pictures](const QSize&) { return pictures; }};
    }
    const std::vector<MoonDay>& days = moon.days();  // made first if the year changed since
    // The Moon's times are never the next day's: that mark's legend is the Sun's alone.
    heading.remove(QStringLiteral("; ") + qt_text(next_day_legend()));
    const QString caption = moon.month_view()->caption();
    return {paged_table(*moon.model(), sun.days()), heading,
            [&days, caption](const QSize& page) { return moon_month_pages(days, caption, page); }};
}

QSize printable_size(const QPagedPaintDevice& device)
{
    return device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
}

}  // namespace

bool TableWindow::write_pdf(const QString& path)
{
    // Made whole in memory first: the writer has no word for a failure of its own device.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setTitle(windowTitle());
        pdf.setCreator(QStringLiteral("Solmira"));
        const PaperYear year = paper_year(*model_, *views_, *moon_, heading_text());
        set_readable_a4_page(pdf, year.table, year.heading, font());
        painted = paint_almanac_pages(pdf, year.table, year.heading, font(), year.following(printable_size(pdf)));
    }
    if (!painted || buffer.data().isEmpty()) {
        refuse(path, QStringLiteral("la tabella non si è potuta disegnare"));
        return false;
    }
    const QString why = save_whole(path, buffer.data());
    if (!why.isEmpty()) refuse(path, why);
    return why.isEmpty();
}

bool TableWindow::print_to(QPrinter& printer)
{
    // The printer's page as the dialog left it: its paper, orientation and margins.
    const PaperYear year = paper_year(*model_, *views_, *moon_, heading_text());
    if (paint_almanac_pages(printer, year.table, year.heading, font(), year.following(printable_size(printer))))
        return true;
    tell(QStringLiteral("La stampa non è riuscita."), MessageKind::Warning);
    return false;
}

bool TableWindow::write_png(const QString& path)
{
    QString error;
    if (views_->save_image(path, &error)) return true;
    tell(error + QString::fromUtf8(".\nNessun file è stato scritto."), MessageKind::Warning);
    return false;
}

void TableWindow::set_horizon(const Horizon* horizon)
{
    if (horizon)
        horizon_ = *horizon;
    else
        horizon_.reset();
    views_->set_horizon(horizon);
    if (!commune_.isEmpty()) rebuild();
}

void TableWindow::print()
{
    if (!has_printer_()) {
        tell(QString::fromUtf8("Nessuna stampante disponibile.\nLa tabella si può salvare come PDF e stampare da lì."),
             MessageKind::Information);
        offer_save(QStringLiteral("PDF"), &TableWindow::write_pdf);
        return;
    }
    // The pages as they will come out first; the preview's own button asks for the printer.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("dlg_anteprima"));
    preview.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { print_to(*p); });
    preview.exec();
}

}  // namespace solmira
