// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/place_dialog.h"
#include "data/point_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace solmira {
namespace {

// The length is passed explicitly, so the conversion does not depend on a terminating null; the
// bytes are read as UTF-8.
QString text_of(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The rows of the list: the choices first, then the saved places.
constexpr int kSavedRole = Qt::UserRole + 1;

}  // namespace

// saved_ is a reference, so the caller's SavedPlaces must outlive the dialog. The list, the typed
// coordinates and the map all end in show_place, which keeps the current answer in place_ for the
// caller to read through place().
PlaceDialog::PlaceDialog(const Place& current, std::vector<Place> choices, SavedPlaces& saved,
                         std::function<Place(double, double, const QString&)> point, TileSource tiles, QWidget* parent)
    : QDialog(parent), place_(current), choices_(std::move(choices)), saved_(saved), point_(std::move(point))
{
    setObjectName(QStringLiteral("frm_luogo"));
    setWindowTitle(QStringLiteral("Luogo"));
    // Marks are made once, from the choices alone: places saved while the dialog is open get none.
    // The last field flags the commune's own point.
    for (const Place& p : choices_)
        marks_.push_back({text_of(p.is_commune_point() && p.kind == PlaceKind::commune ? p.commune : p.name),
                          p.latitude, p.longitude, p.kind == PlaceKind::commune});

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lst_luoghi"));
    list_->setAccessibleName(QStringLiteral("Luoghi del comune e i miei luoghi"));
    auto* typed_label = new QLabel(QStringLiteral("&Coordinate:"), this);
    typed_ = new QLineEdit(this);
    typed_->setObjectName(QStringLiteral("txt_coordinate"));
    typed_->setPlaceholderText(QStringLiteral("46,0517 8,1937  o  46°03'06\"N 8°11'37\"E"));
    typed_label->setBuddy(typed_);
    auto* go = new QPushButton(QStringLiteral("&Vai"), this);
    go->setObjectName(QStringLiteral("cmd_vai"));
    chosen_ = new QLabel(this);
    chosen_->setObjectName(QStringLiteral("lbl_luogo"));
    chosen_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lbl_messaggio"));
    message_->setWordWrap(true);
    map_ = new ReliefView(std::move(tiles), this);
    map_->setMinimumSize(360, 300);
    auto* save = new QPushButton(QString::fromUtf8("&Salva tra i miei luoghi…"), this);
    save->setObjectName(QStringLiteral("cmd_salva_luogo"));
    rename_ = new QPushButton(QString::fromUtf8("&Rinomina…"), this);
    rename_->setObjectName(QStringLiteral("cmd_rinomina"));
    remove_ = new QPushButton(QStringLiteral("Ri&muovi"), this);
    remove_->setObjectName(QStringLiteral("cmd_rimuovi"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmd_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmd_annulla"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));

    auto* typed_row = new QHBoxLayout;
    typed_row->addWidget(typed_label);
    typed_row->addWidget(typed_, 1);
    typed_row->addWidget(go);
    auto* saved_row = new QHBoxLayout;
    saved_row->addWidget(save);
    saved_row->addWidget(rename_);
    saved_row->addWidget(remove_);
    saved_row->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(list_, 1);
    left->addLayout(saved_row);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(map_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(typed_row);
    layout->addWidget(chosen_);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, &PlaceDialog::choose_row);
    connect(go, &QPushButton::clicked, this, &PlaceDialog::go_to_typed);
    // Return in the coordinates goes there, and does not close the dialog as its OK would.
    typed_->installEventFilter(this);
    connect(map_, &ReliefView::point_changed, this, &PlaceDialog::moved_on_map);
    connect(save, &QPushButton::clicked, this, &PlaceDialog::save_place);
    connect(rename_, &QPushButton::clicked, this, &PlaceDialog::rename_place);
    connect(remove_, &QPushButton::clicked, this, &PlaceDialog::remove_place);
    // OK takes the place last shown; coordinates typed but not gone to are not in it. Cancel does
    // not restore the initial place, so the caller must look at exec()'s result before using
    // place(), as TableWindow::offer_place does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    fill_list();
    if (!saved_.dropped().isEmpty()) say(saved_.dropped());
    // Needs marks_ and the map to exist already, as it hands the marks over with the point.
    show_place(place_, true);
    // The row of the place shown, without choosing it again; the coordinates take the keys first,
    // so that the list's focus does not choose its first row for the user.
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_[i].name == place_.name && choices_[i].latitude == place_.latitude) {
            // Without the blocker setCurrentRow would run choose_row and show the place a second
            // time. A place matching no choice by both name and exact latitude leaves the list
            // without a chosen row here.
            const QSignalBlocker quiet(list_);
            list_->setCurrentRow(static_cast<int>(i));
        }
    typed_->setFocus();
}

bool PlaceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == typed_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            go_to_typed();
            // True ends the event here, so neither the line edit nor the dialog's default button
            // gets the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Choices go in first and in their own order, because choose_row uses the row number as an index
// into choices_. Signals are blocked so that emptying and filling the list does not change the
// place shown.
void PlaceDialog::fill_list()
{
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const Place& p : choices_)
        list_->addItem(p.kind == PlaceKind::commune ? QStringLiteral("%1 (punto del comune)").arg(text_of(p.commune))
                                                    : text_of(p.name));
    for (const SavedPlace& s : saved_.places()) {
        auto* item = new QListWidgetItem(QStringLiteral("I miei luoghi: %1").arg(s.name), list_);
        // The bare name is kept beside the prefixed text: it marks the row as a saved place and is
        // what selected_saved looks it up by.
        item->setData(kSavedRole, s.name);
    }
    // The rebuilt list has no chosen row, and choose_row was kept from hearing of it, so the
    // buttons are turned off by hand.
    rename_->setEnabled(false);
    remove_->setEnabled(false);
}

// Gives nullptr for no row, for a choice's row, or for a name no longer saved. The pointer leads
// into the saved places' own list, so callers copy what they need before changing that list.
const SavedPlace* PlaceDialog::selected_saved() const
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item || item->data(kSavedRole).isNull()) return nullptr;
    const QString name = item->data(kSavedRole).toString();
    for (const SavedPlace& s : saved_.places())
        if (s.name == name) return &s;
    return nullptr;
}

void PlaceDialog::choose_row(int row)
{
    const SavedPlace* s = selected_saved();
    rename_->setEnabled(s != nullptr);
    remove_->setEnabled(s != nullptr);
    if (s) {
        Place p = point_(s->latitude, s->longitude, s->name);
        // Set after point_ has made the place, whatever kind it gave: save_place proposes the name
        // of a saved place but leaves the box empty for a given one.
        p.kind = PlaceKind::saved;
        // With 3 choices, rows 0 to 2 index choices_ and row 3 is the first saved place, caught
        // above. Row -1, no selection, only disables the buttons and leaves the place as it was.
        show_place(p, true);
    } else if (row >= 0 && static_cast<std::size_t>(row) < choices_.size()) {
        show_place(choices_[static_cast<std::size_t>(row)], true);
    }
}

void PlaceDialog::go_to_typed()
{
    const PointReading r = read_point(typed_->text().toStdString());
    // Unreadable text leaves the place and the map untouched; only the message changes.
    if (!r) return say(text_of(r.error));
    say({});
    show_place(point_(*r.latitude, *r.longitude, {}), true);
}

void PlaceDialog::moved_on_map(double latitude, double longitude)
{
    // The map's own move: the map stays where it is.
    show_place(point_(latitude, longitude, {}), false);
}

// After construction place_ changes only here, so the label and the answer agree.
void PlaceDialog::show_place(const Place& place, bool move_map)
{
    place_ = place;
    chosen_->setText(QStringLiteral("%1, %2").arg(text_of(place_title(place_)),
                                                  text_of(point_text(place.latitude, place.longitude))));
    if (move_map) map_->show_place(place.latitude, place.longitude, marks_);
}

// Stores the coordinates of the place shown, however it was reached. place_ itself keeps its old
// name and kind.
void PlaceDialog::save_place()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("I miei luoghi"), QStringLiteral("Nome del luogo:"),
                                               QLineEdit::Normal,
                                               place_.kind == PlaceKind::given ? QString() : text_of(place_.name), &ok);
    if (!ok) return;
    const QString why = saved_.save(name, place_.latitude, place_.longitude);
    // An empty answer means success; otherwise it is the reason to show, and the list keeps its
    // selection.
    if (!why.isEmpty()) return say(why);
    say(QStringLiteral("Salvato tra i miei luoghi: %1").arg(name.trimmed()));
    fill_list();
}

// Works on the selected row, which need not be the place shown once the user has moved on the map
// or typed a point.
void PlaceDialog::rename_place()
{
    const SavedPlace* s = selected_saved();
    if (!s) return;
    // Copied before the rename, which may change the entry s points to.
    const QString old_name = s->name;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("I miei luoghi"), QStringLiteral("Nuovo nome:"),
                                               QLineEdit::Normal, old_name, &ok);
    if (!ok) return;
    const QString why = saved_.rename(old_name, name);
    say(why.isEmpty() ? QStringLiteral("Rinominato: %1").arg(name.trimmed()) : why);
    fill_list();
}

// Removes without asking first. The place shown stays in place_, so OK can still return it.
void PlaceDialog::remove_place()
{
    const SavedPlace* s = selected_saved();
    if (!s) return;
    // The message still needs the name once the entry is gone.
    const QString name = s->name;
    const QString why = saved_.remove(name);
    say(why.isEmpty() ? QStringLiteral("Rimosso dai miei luoghi: %1").arg(name) : why);
    fill_list();
}

// Each text replaces the last one; an empty text clears the line.
void PlaceDialog::say(const QString& text) { message_->setText(text); }

}  // namespace solmira
