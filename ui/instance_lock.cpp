#include "ui/instance_lock.h"

#include <QDir>
#include <QStandardPaths>

namespace solmira {

InstanceLock::InstanceLock(const QString& path) : lock_(path)
{
    // Only a live owner keeps the lock, however long it has been running.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::another_copy_runs()
{
    if (lock_.isLocked() || lock_.tryLock(0)) return false;
    // A lock we cannot take for another reason (an unwritable folder) must not stop the program.
    return lock_.error() == QLockFile::LockFailedError;
}

QString InstanceLock::default_path()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("solmira.lock"));
}

}  // namespace solmira
