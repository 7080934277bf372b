// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files written whole or not at all, and what went wrong said in the system's words.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QFileDevice;

namespace solmira {

// Writes bytes to device and flushes them, so that a full disk shows here and not later, when
// closing forgets why. Empty on success, else the reason.
QString write_all(QFileDevice& device, const QByteArray& bytes);

// Writes bytes into a temporary file beside path and puts it in path's place; an old file at
// path stays as it was unless the new one is whole. Empty on success, else the reason.
QString save_whole(const QString& path, const QByteArray& bytes);

// path, with .suffix added when its name has no extension of its own ("tabella" -> "tabella.csv").
QString with_suffix(const QString& path, const QString& suffix);

// A file name of lower-case letters and digits, words joined by '-': "Castelletto sopra
// Ticino", 2026, "csv" -> "castelletto-sopra-ticino-2026.csv".
QString file_name_for(const QString& commune, int year, const QString& suffix);

// Qt's file dialogs keep their state (folders visited, view mode) in a settings group that every
// Qt program of the user shares; for as long as it lives this puts that group back as it was
// found, so that the program leaves nothing there of its own (its last folder is in its own
// settings).
class SharedDialogStateGuard {
public:
    SharedDialogStateGuard();
    ~SharedDialogStateGuard();
    SharedDialogStateGuard(const SharedDialogStateGuard&) = delete;
    SharedDialogStateGuard& operator=(const SharedDialogStateGuard&) = delete;

private:
    QVariantMap found_;
#ifdef _WIN32
    // Whether the registry keys above the group were there: Qt makes them on opening the settings.
    bool organization_key_found_ = false;
    bool vendor_key_found_ = false;
#endif
};

}  // namespace solmira
