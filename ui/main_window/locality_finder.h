// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a comune by typing: matching entries offered in a popup as the user types into the
// list's edit area, then the localities that lie in the comuni; case, accents, apostrophes and
// blanks do not matter.

#include "catalogue/saved_places.h"
#include "data/localities.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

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
    // A Qt child of the list, which shows the entries of comuni; search finds them.
    LocalityFinder(QComboBox* list, const CommuneModel* communes, CommuneSearch* search);

    // The rows offered for text, in the order offered.
    QVector<int> matches(const QString& text);
    // The offers' texts for text: each entry, and beside it the other official name that
    // alone brought it ("CAMPO TURES (BZ) – Sand in Taufers") or the locality's name
    // ("BORGOMEZZAVALLE (VB) – Viganella"). Remembers their rows and localities.
    QStringList offer_texts(const QString& text);
    // Chooses the offer at index of the last offer_texts, as a click on it does.
    void choose_offer(int index);
    // The list calculated for text typed, not picked from the offers, which chose row: the
    // locality the text names becomes the chosen one, as if its offer had been picked ("viganella"
    // and Calcola); any other text leaves no locality or saved place chosen.
    void take_typed(const QString& text, int row);

    // The user's saved places, offered after the localities by any word of their name, each with
    // the list row of its comune (the nearest's).
    struct SavedOffer {
        SavedPlace place;
        int row = -1;
    };
    void set_saved_places(std::function<QList<SavedOffer>()> saved) { saved_places_ = std::move(saved); }
    // The saved place whose offer was chosen last, while the list still shows its comune.
    const std::optional<SavedPlace>& chosen_saved() const { return chosen_saved_; }
    int chosen_saved_row() const { return chosen_saved_ ? saved_row_ : -1; }

    // The locality whose offer was chosen last, while the list still shows its comune: the
    // list's times stay the comune's, the locality names the exact place asked for.
    const std::optional<Locality>& chosen_locality() const { return chosen_locality_; }
    // The list row chosen with it, -1 without one.
    int chosen_locality_row() const { return chosen_locality_ ? locality_row_ : -1; }

    // Controls the offers must never cover (a click meant for them would choose an offer).
    void keep_clear(QList<QWidget*> widgets) { keep_clear_ = std::move(widgets); }

    // The text the list shows before anything is chosen: selected whole when the user enters
    // the edit area, so that typing replaces it.
    void set_prompt(const QString& prompt) { prompt_ = prompt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void choose(int row, int locality);
    QCompleter* completer();
    void place_offers();

    QComboBox* list_;
    const CommuneModel* communes_;
    CommuneSearch* search_;
    QCompleter* completer_ = nullptr;  // made on the first key stroke, not at start-up
    QStringListModel* offered_ = nullptr;
    QVector<int> offered_rows_;        // the row of each offer
    QVector<int> offered_localities_;  // the locality of each offer, -1 for the comune itself
    std::optional<Locality> chosen_locality_;
    std::function<QList<SavedOffer>()> saved_places_;
    QList<SavedOffer> offered_saved_;  // of the last offers, those after the localities
    std::optional<SavedPlace> chosen_saved_;
    int saved_row_ = -1;
    int locality_row_ = -1;  // the row chosen with chosen_locality_
    QString prompt_;
    QList<QWidget*> keep_clear_;
};

}  // namespace solmira
