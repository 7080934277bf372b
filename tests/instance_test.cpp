// SPDX-License-Identifier: GPL-3.0-or-later
// One copy at a time, with two real processes; a copy that crashed leaves no lock behind.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class InstanceTest : public QObject {
    Q_OBJECT
private slots:
    void second_copy_is_refused_and_a_stale_lock_taken_over()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The per-user folders of Linux and of Windows.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("TMP"), QDir::toNativeSeparators(runtime.path()));
        env.insert(QStringLiteral("TEMP"), QDir::toNativeSeparators(runtime.path()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString probe = QStringLiteral(SOLMIRA_INSTANCE_PROBE);

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(probe, {QStringLiteral("hold")});
        QVERIFY(first.waitForStarted());
        QByteArray first_out;
        QTRY_VERIFY2_WITH_TIMEOUT((first_out += first.readAllStandardOutput()).contains("ready"),
                                  qPrintable(first_out + first.readAllStandardError()), 60000);
        // The lock lives in the per-user folder given, not in the home folder.
        const qsizetype at = first_out.indexOf("lock: ");
        QVERIFY(at >= 0);
        const QString lock = QString::fromUtf8(first_out.mid(at + 6, first_out.indexOf('\n', at) - at - 6)).trimmed();
        QCOMPARE(QFileInfo(lock).canonicalPath(), QFileInfo(runtime.path()).canonicalFilePath());
        QVERIFY(QFileInfo(lock).canonicalPath() != QFileInfo(QDir::homePath()).canonicalFilePath());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(probe, {QStringLiteral("once")});
        QVERIFY(second.waitForFinished(60000));
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(out.contains(QString::fromUtf8("message: questo programma è gia attivo")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("refused, window never shown")), qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("ready")));
        QCOMPARE(first.state(), QProcess::Running);  // the first copy goes on undisturbed

        // A crash leaves the lock file behind; the next copy takes it over.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(lock));
        // Several starts after it, as process numbers come round again.
        for (int i = 0; i < 3; ++i) {
            QProcess next;
            next.setProcessEnvironment(env);
            next.start(probe, {QStringLiteral("once")});
            QVERIFY(next.waitForFinished(60000));
            const QString out_next = QString::fromUtf8(next.readAllStandardOutput());
            QVERIFY2(out_next.contains(QStringLiteral("ready")), qPrintable(out_next));
        }
    }
};

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
