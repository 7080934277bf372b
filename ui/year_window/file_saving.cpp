// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/file_saving.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace solmira {
namespace {

// Turns bytes into a file on disk and hands any failure back as text to show, an empty string
// meaning success. Saving opens a temporary beside the target, fills it through the shared writing
// step and then commits it, so each stage can stop the save with its own reason. Two helpers build
// file names from user text. The guard class at the end is independent of these: it takes a
// snapshot of a shared settings group when constructed and writes it back when destroyed.
QString reason(const QFileDevice& device)
{
    // Without an error of its own a device says "unknown error", which tells the user nothing.
    return device.error() == QFileDevice::NoError ? QStringLiteral("errore di scrittura") : device.errorString();
}

}  // namespace

QString write_all(QFileDevice& device, const QByteArray& bytes)
{
    // A failed write gives -1 and a partial one a smaller count, so one comparison catches both;
    // empty bytes give 0 == 0 and pass.
    if (device.write(bytes) != bytes.size() || !device.flush()) return reason(device);
    return {};
}

QString save_whole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return reason(file);
    QString why = write_all(file, bytes);
    if (!why.isEmpty()) {
        // The reason is already held in why, so cancelling cannot replace it with an error of its
        // own.
        file.cancelWriting();
        return why;
    }
    // Until this call path is untouched; the rename happens here and can still fail.
    if (!file.commit()) return reason(file);
    return {};
}

QString with_suffix(const QString& path, const QString& suffix)
{
    // An empty path stays empty instead of becoming ".csv". Whatever follows the last dot counts
    // as an extension, so "tabella.v2" is left alone.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + suffix;
}

QString file_name_for(const QString& commune, int year, const QString& suffix)
{
    // Decomposing splits an accented letter into its base and a combining mark. The base passes
    // the ASCII test and the mark is dropped without a dash: "Forlì" gives "forli".
    const QString decomposed = commune.normalized(QString::NormalizationForm_KD);
    QString name;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            name.append(c.toLower());
        else if (c.category() != QChar::Mark_NonSpacing && !name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name.append(QLatin1Char('-'));
    }
    // A dash left by a trailing blank is not doubled, and a name without usable characters gives
    // just "2026.csv".
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('-'))) name.append(QLatin1Char('-'));
    return name + QString::number(year) + QLatin1Char('.') + suffix;
}

namespace {

const QString kSharedOrganization = QStringLiteral("QtProject");
const QString kDialogGroup = QStringLiteral("FileDialog");

#ifdef _WIN32
// Where QSettings keeps the shared organisation's values, and the key around it.
const wchar_t* const kOrganizationKey = L"Software\\QtProject\\OrganizationDefaults";
const wchar_t* const kVendorKey = L"Software\\QtProject";

// Opens the key without creating it, so asking leaves no trace.
bool key_exists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Only when nothing at all is in it, neither values nor keys.
void remove_if_empty(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD keys = 0, values = 0;
    const LONG asked = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr,
                                        nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (asked == ERROR_SUCCESS && keys == 0 && values == 0) RegDeleteKeyW(HKEY_CURRENT_USER, path);
}
#endif

}  // namespace

SharedDialogStateGuard::SharedDialogStateGuard()
{
#ifdef _WIN32
    // Must come before the QSettings below, which may itself create these keys.
    organization_key_found_ = key_exists(kOrganizationKey);
    vendor_key_found_ = key_exists(kVendorKey);
#endif
    QSettings shared(QSettings::UserScope, kSharedOrganization);
    shared.beginGroup(kDialogGroup);
    for (const QString& key : shared.allKeys()) found_.insert(key, shared.value(key));
}

SharedDialogStateGuard::~SharedDialogStateGuard()
{
    {
        // The inner block closes the settings before the registry keys are tested for emptiness.
        QSettings shared(QSettings::UserScope, kSharedOrganization);
        if (found_.isEmpty()) {
            shared.remove(kDialogGroup);
        } else {
            shared.beginGroup(kDialogGroup);
            for (const QString& key : shared.allKeys())
                if (!found_.contains(key)) shared.remove(key);
            for (auto it = found_.cbegin(); it != found_.cend(); ++it) shared.setValue(it.key(), it.value());
        }
    }
#ifdef _WIN32
    // The keys Qt made, gone again once the settings are closed, unless another program has put
    // something there meanwhile.
    if (!organization_key_found_) remove_if_empty(kOrganizationKey);
    // The parent goes second: while the organisation key exists below it, it does not count as
    // empty.
    if (!vendor_key_found_) remove_if_empty(kVendorKey);
#endif
}

}  // namespace solmira
