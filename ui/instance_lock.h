// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy per user.

#include <QString>

namespace solmira {

// An exclusive lock on a file in a per-user folder, held by the operating system for as long as
// the process lives: a copy that crashed or was killed leaves the file but never the lock, so
// nothing rests on process numbers (which Windows and Wine reuse).
class InstanceLock {
public:
    explicit InstanceLock(const QString& path = default_path());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another running copy holds the lock; otherwise this copy now holds it.
    bool another_copy_runs();

    // solmira.lock in the user's runtime folder (Linux) or the user's own temporary folder
    // (Windows, and wherever there is no runtime folder).
    static QString default_path();
    const QString& path() const { return path_; }

private:
    QString path_;
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace solmira
