#pragma once
// Finding a commune by typing: matching entries offered in a popup as the user types into the
// list's edit area; case, accents, apostrophes and blanks do not matter.

#include <QObject>
#include <QString>
#include <QVector>

class QComboBox;
class QCompleter;
class QStringListModel;

namespace solmira {

class QtToolkit;

class LocalityFinder : public QObject {
    Q_OBJECT
public:
    LocalityFinder(QComboBox* list, QtToolkit* toolkit);

    // Indexes the list's entries (done by the first search).
    void index_entries();

    // Upper case, accents dropped, only letters and digits kept: "Forlì" and "FORLI' (FC)" both
    // start with "FORLI".
    static QString search_key(const QString& text);

    // Rows of the entries whose key contains the key of text: those that begin with it first,
    // each group in list order.
    QVector<int> matches(const QString& text);

    QCompleter* completer() const { return completer_; }

    // The text the list shows before anything is chosen: selected whole when the user enters
    // the edit area, so that typing replaces it.
    void set_prompt(const QString& prompt) { prompt_ = prompt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void choose(const QString& entry);

    QComboBox* list_;
    QtToolkit* toolkit_;
    QCompleter* completer_;
    QStringListModel* offered_;
    QVector<QString> keys_;
    QString prompt_;
};

}  // namespace solmira
