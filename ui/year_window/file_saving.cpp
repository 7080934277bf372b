// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/file_saving.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace solmira {
namespace {

QString reason(const QFileDevice& device)
{
    // Without an error of its own a device says "unknown error", which tells the user nothing.
    return device.error() == QFileDevice::NoError ? QStringLiteral("errore di scrittura") : device.errorString();
}

}  // namespace

QString write_all(QFileDevice& device, const QByteArray& bytes)
{
    if (device.write(bytes) != bytes.size() || !device.flush()) return reason(device);
    return {};
}

QString save_whole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return reason(file);
    QString why = write_all(file, bytes);
    if (!why.isEmpty()) {
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return reason(file);
    return {};
}

QString with_suffix(const QString& path, const QString& suffix)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + suffix;
}

QString file_name_for(const QString& commune, int year, const QString& suffix)
{
    const QString decomposed = commune.normalized(QString::NormalizationForm_KD);
    QString name;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            name.append(c.toLower());
        else if (c.category() != QChar::Mark_NonSpacing && !name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name.append(QLatin1Char('-'));
    }
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('-'))) name.append(QLatin1Char('-'));
    return name + QString::number(year) + QLatin1Char('.') + suffix;
}

namespace {

const QString kSharedOrganization = QStringLiteral("QtProject");
const QString kDialogGroup = QStringLiteral("FileDialog");

}  // namespace

SharedDialogStateGuard::SharedDialogStateGuard()
{
    QSettings shared(QSettings::UserScope, kSharedOrganization);
    shared.beginGroup(kDialogGroup);
    for (const QString& key : shared.allKeys()) found_.insert(key, shared.value(key));
}

SharedDialogStateGuard::~SharedDialogStateGuard()
{
    QSettings shared(QSettings::UserScope, kSharedOrganization);
    if (found_.isEmpty()) {
        shared.remove(kDialogGroup);
        return;
    }
    shared.beginGroup(kDialogGroup);
    for (const QString& key : shared.allKeys())
        if (!found_.contains(key)) shared.remove(key);
    for (auto it = found_.cbegin(); it != found_.cend(); ++it) shared.setValue(it.key(), it.value());
}

}  // namespace solmira
