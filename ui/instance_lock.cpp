// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace solmira {

InstanceLock::InstanceLock(const QString& path) : path_(path) {}

InstanceLock::~InstanceLock()
{
#ifdef _WIN32
    if (handle_) CloseHandle(handle_);
#else
    if (fd_ >= 0) close(fd_);
#endif
}

bool InstanceLock::another_copy_runs()
{
    if (held_) return false;
#ifdef _WIN32
    // Opened with no sharing: a second open fails until the holder's handle is closed, which
    // Windows does when the holder ends, however it ends.
    const std::wstring name = QDir::toNativeSeparators(path_).toStdWString();
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    handle_ = h;
#else
    const QByteArray name = QFile::encodeName(path_);
    const int fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder where no lock can be made must not stop the program.
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy;
    }
    fd_ = fd;
#endif
    held_ = true;
    return false;
}

QString InstanceLock::default_path()
{
    QString dir;
#ifndef _WIN32
    // On Windows Qt's runtime folder is the home folder, shared by whatever else the user keeps
    // there; the temporary folder is the user's own.
    dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("solmira.lock"));
}

}  // namespace solmira
