#pragma once
// One copy per user.

#include <QLockFile>
#include <QString>

namespace solmira {

// A lock file in a per-user folder. A lock left by a copy that is no longer running is taken
// over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path = default_path());
    // True when another running copy holds the lock; otherwise this copy now holds it.
    bool another_copy_runs();
    static QString default_path();

private:
    QLockFile lock_;
};

}  // namespace solmira
