// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: what it says the program does, the credits it embeds, and credits it cannot read.

#include "window_harness.h"

#include "ui/about_box.h"

#include <QDesktopServices>
#include <QDir>
#include <QPlainTextEdit>
#include <QStandardPaths>

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void says_what_it_holds_data()
    {
        QTest::addColumn<QString>("credits");
        QTest::addColumn<QStringList>("fragments");  // in the credits text, whatever the line breaks
        QTest::newRow("embedded credits: the tz data and the localities with their attribution")
            << QStringLiteral(":/texts/NOTICE")
            << QStringList{QStringLiteral("tz database"),
                           QStringLiteral("Europe/Rome"),
                           QStringLiteral("ORE"),
                           QStringLiteral("https://www.iana.org/time-zones"),
                           QString::fromUtf8("pubblico dominio"),
                           QStringLiteral("GeoNames"),
                           QStringLiteral("LOCALITA"),
                           QStringLiteral("openpolis/geojson-italy"),
                           QStringLiteral("libnova"),
                           QStringLiteral("SRTM data courtesy of the U.S. Geological Survey"),
                           QStringLiteral("doi:10.5067/MEaSUREs/SRTM/SRTMGL3.003")};
        QTest::newRow("credits that cannot be read")
            << QStringLiteral(":/texts/NOTICE-missing")
            << QStringList{QString::fromUtf8("I crediti non si possono leggere"), QStringLiteral("NOTICE")};
    }

    void says_what_it_holds()
    {
        QFETCH(QString, credits);
        QFETCH(QStringList, fragments);
        solmira::AboutBox box(nullptr, credits);
        const QString text = box.findChild<QPlainTextEdit*>(QStringLiteral("txt_crediti"))->toPlainText().simplified();
        for (const QString& f : fragments) QVERIFY2(text.contains(f), qPrintable(f + QStringLiteral(" in: ") + text));
        // The summary names the year's table beside the day's three times, whatever the credits.
        const QString summary = box.findChild<QLabel*>(QStringLiteral("lbl_descrizione"))->text();
        for (const char* f : {"alba, mezzogiorno vero e tramonto", "Tabella", "l'anno intero"})
            QVERIFY2(summary.contains(QString::fromUtf8(f)), f);
        QVERIFY(box.findChild<QLabel*>(QStringLiteral("lbl_versione")));
    }

    // It says where the user's own tiles go and what they are; its link makes the folder and
    // opens it.
    void names_the_terrain_folder()
    {
        QString folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Terreno"));
#ifdef _WIN32
        // The program's folder as its settings name it (Windows finds it whatever the case).
        folder = QDir(QFileInfo(QFileInfo(folder).path()).path()).filePath(QStringLiteral("Solmira/Terreno"));
#endif
        QDir(folder).removeRecursively();
        solmira::AboutBox box(nullptr);
        auto* label = box.findChild<QLabel*>(QStringLiteral("lbl_terreno"));
        QVERIFY(label);
        for (const QString& f :
             {QDir::toNativeSeparators(folder), QStringLiteral(".hgt"), QStringLiteral("SRTM"),
              QString::fromUtf8("1201 × 1201"), QString::fromUtf8("3601 × 3601"), QStringLiteral("sud-ovest")})
            QVERIFY2(label->text().contains(f), qPrintable(f + QStringLiteral(" in: ") + label->text()));
        QVERIFY(!QFileInfo::exists(folder));  // not made by showing the box

        solmira::testing::UrlRecorder files;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &files, "open");
        emit label->linkActivated(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(files.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }
};

SOLMIRA_QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
