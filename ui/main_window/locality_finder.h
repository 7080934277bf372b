// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a commune by typing: matching entries offered in a popup as the user types into the
// list's edit area; case, accents, apostrophes and blanks do not matter.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QCompleter;
class QStringListModel;
class QWidget;

namespace solmira {

class CommuneModel;
class CommuneSearch;

class LocalityFinder : public QObject {
    Q_OBJECT
public:
    // A Qt child of the list, which shows the entries of communes; search finds them.
    LocalityFinder(QComboBox* list, const CommuneModel* communes, CommuneSearch* search);

    // The rows offered for text, in the order offered.
    QVector<int> matches(const QString& text);
    // The offers' texts for text: each entry, and beside it the other official name that
    // alone brought it ("CAMPO TURES (BZ) – Sand in Taufers"). Remembers their rows.
    QStringList offer_texts(const QString& text);

    // Controls the offers must never cover (a click meant for them would choose an offer).
    void keep_clear(QList<QWidget*> widgets) { keep_clear_ = std::move(widgets); }

    // The text the list shows before anything is chosen: selected whole when the user enters
    // the edit area, so that typing replaces it.
    void set_prompt(const QString& prompt) { prompt_ = prompt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void choose(int row);
    QCompleter* completer();
    void place_offers();

    QComboBox* list_;
    const CommuneModel* communes_;
    CommuneSearch* search_;
    QCompleter* completer_ = nullptr;  // made on the first key stroke, not at start-up
    QStringListModel* offered_ = nullptr;
    QVector<int> offered_rows_;  // the row of each offer
    QString prompt_;
    QList<QWidget*> keep_clear_;
};

}  // namespace solmira
