// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "I miei luoghi": the places the user saved under a name, kept in the program's settings file
// so that they outlive the session. An entry that does not read (a file edited by hand) is left
// out with one message that names each, and the others are kept.

#include <QList>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace solmira {

// The program's settings: an INI file of the user's, the same on every system.
std::unique_ptr<QSettings> program_settings();

struct SavedPlace {
    QString name;
    double latitude = 0, longitude = 0;  // degrees north and east, inside Italy's box
};

class SavedPlaces {
public:
    static constexpr int kLongestName = 80;  // characters

    // Reads the places from the settings open gives. An entry left out is dropped from the file
    // too, so that its message is given once.
    explicit SavedPlaces(std::function<std::unique_ptr<QSettings>()> open = &program_settings);

    // In the order they were saved.
    const QList<SavedPlace>& places() const { return places_; }
    std::optional<SavedPlace> find(const QString& name) const;
    // The entries of the file left out when it was read, and why, as the user reads it; "" when
    // none was.
    const QString& dropped() const { return dropped_; }

    // Each returns "" when done and written, else why not (nothing changed): an empty, too
    // long or taken name (names differ by more than case), a point outside Italy, a name not
    // saved, or a settings file that could not be written.
    QString save(const QString& name, double latitude, double longitude);
    QString rename(const QString& name, const QString& new_name);
    QString remove(const QString& name);

private:
    qsizetype index_of(const QString& name) const;
    QString name_refused(const QString& name, qsizetype except) const;
    QString write();

    std::function<std::unique_ptr<QSettings>()> open_;
    QList<SavedPlace> places_;
    QString dropped_;
    QString unreadable_;  // why the file is not written, when it would not read
};

}  // namespace solmira
