// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/locality_finder.h"

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>

namespace solmira {

// Turns what the user types into offers of comuni, localities and saved places, and turns the
// picked offer back into a list row plus the exact place meant. Each edit rebuilds the offered
// texts together with parallel vectors of rows and locality codes, so an offer is identified by
// its position alone. A pick goes through choose_offer to choose, which moves the list and then
// stores the place. The row stored beside a place ties it to the list: the index handler connected
// here drops the place once another row becomes current.
LocalityFinder::LocalityFinder(QComboBox* list, const CommuneModel* communes, CommuneSearch* search)
    : QObject(list), list_(list), communes_(communes), search_(search)
{
    // The list's own completer would complete inline and only from the start of an entry.
    list_->setCompleter(nullptr);
    connect(list_->lineEdit(), &QLineEdit::textEdited, this, &LocalityFinder::offer);
    list_->lineEdit()->installEventFilter(this);
    // Another comune chosen, by the list or by typing, is no longer the locality's.
    connect(list_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
        if (row != locality_row_) chosen_locality_.reset();
        if (row != saved_row_) chosen_saved_.reset();
    });
}

QCompleter* LocalityFinder::completer()
{
    // Builds the popup once. completer_ and offered_ are null until then, so offer() calls this
    // before it touches offered_ or place_offers().
    if (completer_) return completer_;
    completer_ = new QCompleter(this);
    offered_ = new QStringListModel(completer_);
    completer_->setModel(offered_);
    // The model already holds just the matches. A prefix filter would drop those found by another
    // name, and would shift the popup's rows against offered_rows_.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    // Attached with setWidget, not the edit's own setCompleter, so the edit neither opens the
    // popup nor inserts an offer's text by itself.
    completer_->setWidget(list_->lineEdit());
    if (auto* view = qobject_cast<QListView*>(completer_->popup())) view->setUniformItemSizes(true);
    completer_->popup()->setFont(list_->font());
    completer_->popup()->setObjectName(QStringLiteral("cmb_paesi_completions"));
    // By position: an offer's text may carry another name beside the entry.
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose_offer(index.row()); });
    return completer_;
}

bool LocalityFinder::eventFilter(QObject* watched, QEvent* event)
{
    // After the edit area has handled the click or the focus (which place the caret), select the
    // prompt whole.
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusIn || t == QEvent::MouseButtonRelease) {
        QLineEdit* edit = list_->lineEdit();
        // The press of a click places the caret and so undoes a selection made on focus; the
        // release selects again. A part the user has dragged over is left as it is.
        if (watched == edit && !prompt_.isEmpty() && edit->text() == prompt_ && !edit->hasSelectedText())
            edit->selectAll();
    }
    return QObject::eventFilter(watched, event);
}

// Asks the search alone: saved places are not among the rows, and the remembered offers stay as
// offer_texts left them.
QVector<int> LocalityFinder::matches(const QString& text) { return search_->matches(text); }

QStringList LocalityFinder::offer_texts(const QString& text)
{
    const QVector<CommuneSearch::Match> found = search_->offers(text);
    offered_rows_.clear();
    offered_rows_.reserve(found.size());
    offered_localities_.clear();
    offered_localities_.reserve(found.size());
    QStringList texts;
    texts.reserve(found.size());
    for (const CommuneSearch::Match& m : found) {
        offered_rows_.append(m.row);
        offered_localities_.append(m.locality);
        // Found by another name only: that name beside the entry says why it is here.
        if (const Locality* l = search_->locality(m.locality))
            texts.append(communes_->entry(m.row) + QStringLiteral(" \u2013 ") + QString::fromStdString(l->name));
        else if (m.name >= 2)
            texts.append(communes_->entry(m.row) + QStringLiteral(" \u2013 ") + search_->name_text(m.row, m.name));
        else
            texts.append(communes_->entry(m.row));
    }
    // Then the user's own places, by any word of their name (two letters at least, as the
    // localities).
    offered_saved_.clear();
    // Decomposition splits an accented letter into the letter and a combining mark, which the test
    // then drops along with punctuation: "Cà  d'Oro" becomes "ca doro".
    const auto folded = [](const QString& t) {
        QString out;
        for (const QChar c : t.normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() || c.isSpace()) out += c.toCaseFolded();
        return out.simplified();
    };
    const QString wanted = folded(text);
    // Calling an empty std::function throws, hence the first test. The length is that of the
    // folded text, so blanks and accents typed do not count.
    if (saved_places_ && wanted.size() >= 2) {
        for (const SavedOffer& s : saved_places_()) {
            const QStringList words = folded(s.place.name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The whole name is tested as well because a single word cannot begin with text that
            // contains a blank. "Casa al mare" is found by "casa al" and by "mare", but not by "al
            // mare".
            const bool named =
                folded(s.place.name).startsWith(wanted) ||
                std::any_of(words.begin(), words.end(), [&](const QString& w) { return w.startsWith(wanted); });
            // Skipped before anything is appended, so that the vectors and the texts stay in step.
            if (!named || s.row < 0 || s.row >= communes_->rowCount()) continue;
            offered_rows_.append(s.row);
            // Saved places are coded from -2 downwards, as -1 stands for the comune itself. The
            // size is read before the append, so the second place gets -3, and choose() recovers
            // its index as -2 - (-3) = 1.
            offered_localities_.append(-2 - static_cast<int>(offered_saved_.size()));
            offered_saved_.append(s);
            texts.append(communes_->entry(s.row) + QStringLiteral(" \u2013 ") + s.place.name +
                         QStringLiteral(" (i miei luoghi)"));
        }
    }
    return texts;
}

void LocalityFinder::choose_offer(int index)
{
    if (index >= 0 && index < offered_rows_.size()) choose(offered_rows_[index], offered_localities_[index]);
}

void LocalityFinder::take_typed(const QString& text, int row)
{
    // Both choices are cleared before any early return, so text that names no locality cannot
    // leave an older place behind.
    chosen_saved_.reset();
    saved_row_ = -1;
    chosen_locality_.reset();
    locality_row_ = -1;
    if (row < 0) return;
    const CommuneSearch::Resolution named = search_->resolve(text);
    // A locality counts only if the text resolves to the very row the list chose; otherwise it
    // would belong to another comune.
    const Locality* l = named.row == row ? search_->locality(named.locality) : nullptr;
    if (!l) return;
    chosen_locality_ = *l;
    locality_row_ = row;
}

void LocalityFinder::offer(const QString& typed)
{
    const QStringList texts = offer_texts(typed);
    QCompleter* offers = completer();
    if (texts.isEmpty()) {
        offers->popup()->hide();
        offered_->setStringList({});
        return;
    }
    offered_->setStringList(texts);
    // As wide as the longest offer, so that another name beside an entry is not cut.
    QWidget* popup = offers->popup();
    const QFontMetrics metrics(popup->font());
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, metrics.horizontalAdvance(t));
    QLineEdit* edit = list_->lineEdit();
    // Room for the scroll bar, the frames and one spare character. A widest text of 400 with a
    // 16-pixel bar, a 2-pixel frame and a 7-pixel character asks for 431, then limited to the
    // screen's width.
    const int extra = popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      4 * popup->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + metrics.averageCharWidth();
    const int width = std::min(std::max(edit->width(), widest + extra), edit->screen()->availableGeometry().width());
    offers->complete(QRect(QPoint(0, 0), QSize(width, edit->height())));
    // Must follow complete(), which gives the popup the geometry that is examined here.
    place_offers();
}

void LocalityFinder::place_offers()
{
    QWidget* popup = completer_->popup();
    // The popup is a window of its own with its geometry in screen coordinates, so the controls
    // are mapped to the screen before comparing. Hidden ones do not count.
    auto covers = [this](const QRect& where) {
        for (const QWidget* w : keep_clear_)
            if (w->isVisible() && where.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) return true;
        return false;
    };
    QRect where = popup->geometry();
    if (!covers(where)) return;
    // Above the edit area when the screen has room there, else below with fewer rows.
    const QLineEdit* edit = list_->lineEdit();
    const QRect edit_area(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    const QRect screen = edit->screen()->availableGeometry();
    QRect above = where;
    // Keeps the height. With the edit's top at 400 and a popup 200 high, the popup takes 200 to
    // 399 and just touches the edit.
    above.moveBottom(edit_area.top() - 1);
    if (above.top() >= screen.top() && !covers(above)) {
        popup->setGeometry(above);
        return;
    }
    // Cuts the popup off above the highest visible control: with its top at 420 and a control at
    // 500, the bottom becomes 499 and 80 pixels remain. The lower limit keeps about one line of
    // text.
    int bottom = screen.bottom();
    for (const QWidget* w : keep_clear_)
        if (w->isVisible()) bottom = std::min(bottom, w->mapToGlobal(QPoint(0, 0)).y() - 1);
    where.setBottom(std::max(bottom, where.top() + popup->fontMetrics().height()));
    popup->setGeometry(where);
}

void LocalityFinder::choose(int row, int locality)
{
    if (row < 0 || row >= communes_->rowCount()) return;
    // Cleared here because setCurrentIndex emits nothing when row is already current, as when two
    // offers lie in the same comune.
    chosen_saved_.reset();
    saved_row_ = -1;
    if (locality <= -2) {
        // A saved place: its comune in the list, the place kept for the year's window.
        const auto index = static_cast<qsizetype>(-2 - locality);
        if (index >= offered_saved_.size()) return;
        chosen_locality_.reset();
        locality_row_ = -1;
        saved_row_ = row;
        list_->setCurrentIndex(row);
        // Stored after setCurrentIndex, so whatever runs on its signal still sees no saved place.
        chosen_saved_ = offered_saved_[index].place;
        return;
    }
    const Locality* l = search_->locality(locality);
    chosen_locality_.reset();
    // The row is set before the list moves and the locality after, as for a saved place; -1 goes
    // with an offer of the comune itself.
    locality_row_ = l ? row : -1;
    list_->setCurrentIndex(row);
    if (l) chosen_locality_ = *l;
}

}  // namespace solmira
