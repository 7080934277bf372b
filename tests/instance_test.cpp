// One copy at a time, with two real processes; a copy that crashed leaves no lock behind.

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
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString probe = QStringLiteral(SOLMIRA_INSTANCE_PROBE);

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(probe, {QStringLiteral("hold")});
        QVERIFY(first.waitForStarted());
        QByteArray first_out;
        QTRY_VERIFY2_WITH_TIMEOUT((first_out += first.readAllStandardOutput()).contains("ready"),
                                  qPrintable(first_out + first.readAllStandardError()), 20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(probe, {QStringLiteral("once")});
        QVERIFY(second.waitForFinished(20000));
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(out.contains(QString::fromUtf8("message: questo programma è gia attivo")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("refused, window never shown")), qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("ready")));
        QCOMPARE(first.state(), QProcess::Running);  // the first copy goes on undisturbed

        // A crash leaves the lock file behind; the next copy takes it over.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(runtime.filePath(QStringLiteral("solmira.lock"))));
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(probe, {QStringLiteral("once")});
        QVERIFY(third.waitForFinished(20000));
        const QString out3 = QString::fromUtf8(third.readAllStandardOutput());
        QVERIFY2(out3.contains(QStringLiteral("ready")), qPrintable(out3));
    }
};

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
