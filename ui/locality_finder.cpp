// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locality_finder.h"

#include "ui/commune_model.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace solmira {

LocalityFinder::LocalityFinder(QComboBox* list, const CommuneModel* communes)
    : QObject(list), list_(list), communes_(communes)
{
    // The list's own completer would complete inline and only from the start of an entry.
    list_->setCompleter(nullptr);
    connect(list_->lineEdit(), &QLineEdit::textEdited, this, &LocalityFinder::offer);
    list_->lineEdit()->installEventFilter(this);
}

QCompleter* LocalityFinder::completer()
{
    if (completer_) return completer_;
    completer_ = new QCompleter(this);
    offered_ = new QStringListModel(completer_);
    completer_->setModel(offered_);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    completer_->setWidget(list_->lineEdit());
    if (auto* view = qobject_cast<QListView*>(completer_->popup())) view->setUniformItemSizes(true);
    completer_->popup()->setFont(list_->font());
    completer_->popup()->setObjectName(QStringLiteral("cmb_paesi_completions"));
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &LocalityFinder::choose);
    return completer_;
}

bool LocalityFinder::eventFilter(QObject* watched, QEvent* event)
{
    // After the edit area has handled the click or the focus (which place the caret), select the
    // prompt whole.
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusIn || t == QEvent::MouseButtonRelease) {
        QLineEdit* edit = list_->lineEdit();
        if (watched == edit && !prompt_.isEmpty() && edit->text() == prompt_ && !edit->hasSelectedText())
            edit->selectAll();
    }
    return QObject::eventFilter(watched, event);
}

QString LocalityFinder::search_key(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.isLetterOrNumber()) key.append(c.toUpper());
    return key;
}

void LocalityFinder::index_entries()
{
    keys_.clear();
    const int count = communes_->rowCount();
    keys_.reserve(count);
    for (int i = 0; i < count; ++i) keys_.append(search_key(communes_->entry(i)));
}

QVector<int> LocalityFinder::matches(const QString& text)
{
    // Indexed on the first search rather than at start-up, which it would slow down.
    if (keys_.size() != communes_->rowCount()) index_entries();
    QVector<int> rows;
    const QString key = search_key(text);
    if (key.isEmpty()) return rows;
    // Entries that begin with what was typed come first, then those that contain it elsewhere.
    QVector<int> inside;
    for (int i = 0; i < keys_.size(); ++i) {
        const qsizetype at = keys_[i].indexOf(key);
        if (at == 0)
            rows.append(i);
        else if (at > 0)
            inside.append(i);
    }
    rows += inside;
    return rows;
}

void LocalityFinder::offer(const QString& typed)
{
    const QVector<int> rows = matches(typed);
    QCompleter* offers = completer();
    if (rows.isEmpty()) {
        offers->popup()->hide();
        offered_->setStringList({});
        return;
    }
    QStringList texts;
    texts.reserve(rows.size());
    for (int row : rows) texts.append(communes_->entry(row));
    offered_->setStringList(texts);
    offers->complete();
}

void LocalityFinder::choose(const QString& entry)
{
    const int row = communes_->row_of(entry);
    if (row >= 0) list_->setCurrentIndex(row);
}

}  // namespace solmira
