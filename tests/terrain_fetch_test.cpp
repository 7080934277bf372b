// SPDX-License-Identifier: GPL-3.0-or-later
// "Scarica il terreno…" as the user meets it: what it says before anything goes on the network,
// the tiles fetched with their progress, a cancel at any moment, the outcome, and only what is
// still missing offered again. The mirror is a server of the test's own on the loopback address.

#include "ui/year_window/terrain_fetch.h"
#include "tile_server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace solmira;
using namespace solmira::testing;

namespace {

const QByteArray kPath = "/skadi/N46/N46E008.hgt.gz";

QString text_of(const QDialog& d, const char* name) { return d.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
QPushButton* button(const QDialog& d, const char* name) { return d.findChild<QPushButton*>(QString::fromLatin1(name)); }

}  // namespace

class TerrainFetchTest : public QObject {
    Q_OBJECT
private slots:
    void missing_tiles_leave_out_what_is_there_and_the_sea()
    {
        QTemporaryDir root;
        const QString terrain = root.filePath(QStringLiteral("Terreno"));
        QVERIFY(QDir().mkpath(terrain));
        QVERIFY(QDir().mkpath(work_folder_beside(terrain)));
        // Borgomezzavalle, 46.05 N 8.20 E: N46E008 and the three tiles around its corner.
        QCOMPARE(missing_tiles(46.0517, 8.1937, terrain).size(), std::size_t(4));
        QFile(QDir(terrain).filePath(QStringLiteral("N46E008.hgt"))).open(QIODevice::WriteOnly);
        QFile sea(QDir(work_folder_beside(terrain)).filePath(QStringLiteral("mare.txt")));
        QVERIFY(sea.open(QIODevice::WriteOnly));
        sea.write("N45E007\n");
        sea.close();
        const auto left = missing_tiles(46.0517, 8.1937, terrain);
        QCOMPARE(left.size(), std::size_t(2));
        for (TileCorner c : left) QVERIFY(!(c == TileCorner{46, 8}) && !(c == TileCorner{45, 7}));
    }

    void fetches_after_saying_what_and_where()
    {
        TestServer server;
        server.answers[kPath].body = gzip(small_tile(), "N46E008.hgt");
        qputenv("SOLMIRA_TERRAIN_ADDRESS", server.address().toUtf8());
        QTemporaryDir root;
        const QString terrain = root.filePath(QStringLiteral("Terreno"));
        TerrainFetchDialog dialog(QStringLiteral("BORGOMEZZAVALLE"), {{46, 8}, {45, 8}}, terrain);
        dialog.show();
        // Before the press: the tiles, the most it may cost, the address and the folder, and
        // not a byte asked for.
        const QString said = text_of(dialog, "lbl_terreno");
        for (const QString& part :
             {QStringLiteral("servono 2 tile"), QStringLiteral("N46E008, N45E008"), QStringLiteral("al più 51,9 MB"),
              QStringLiteral("da 127.0.0.1"), QDir::toNativeSeparators(terrain)})
            QVERIFY2(said.contains(part), qPrintable(said));
        QVERIFY(server.requests.empty());

        QSignalSpy added(&dialog, &TerrainFetchDialog::tiles_added);
        QTest::mouseClick(button(dialog, "cmd_scarica"), Qt::LeftButton);
        QVERIFY(added.wait(20000));
        QCOMPARE(dialog.outcome(), QStringLiteral("Scaricato un tile.\nN45E008: mare aperto, nessun dato"));
        QCOMPARE(text_of(dialog, "lbl_terreno_stato"), dialog.outcome());
        QVERIFY(QFile::exists(QDir(terrain).filePath(QStringLiteral("N46E008.hgt"))));
        QCOMPARE(button(dialog, "cmd_annulla")->text(), QStringLiteral("&Chiudi"));
        QVERIFY(!button(dialog, "cmd_scarica")->isEnabled());  // nothing left to fetch
        qunsetenv("SOLMIRA_TERRAIN_ADDRESS");
    }

    void cancel_stops_and_offers_the_rest_again()
    {
        TestServer server;
        server.answers[kPath].body = gzip(small_tile(), "N46E008.hgt");
        server.answers[kPath].slow = true;
        qputenv("SOLMIRA_TERRAIN_ADDRESS", server.address().toUtf8());
        QTemporaryDir root;
        const QString terrain = root.filePath(QStringLiteral("Terreno"));
        TerrainFetchDialog dialog(QStringLiteral("BORGOMEZZAVALLE"), {{46, 8}}, terrain);
        dialog.show();
        QTest::mouseClick(button(dialog, "cmd_scarica"), Qt::LeftButton);
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("bar_terreno"));
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
        QVERIFY(text_of(dialog, "lbl_terreno_stato").startsWith(QStringLiteral("Tile 1 di 1: ")));
        QTest::mouseClick(button(dialog, "cmd_annulla"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.outcome(), QStringLiteral("Nessun tile scaricato.\nN46E008: annullato"),
                                  20000);
        QVERIFY(dialog.isVisible());  // the cancel stopped the transfer; the window stays
        QVERIFY(button(dialog, "cmd_scarica")->isEnabled());
        QCOMPARE(button(dialog, "cmd_scarica")->text(), QStringLiteral("&Riprova"));
        QVERIFY(QDir(terrain).entryList(QDir::Files).isEmpty());
        qunsetenv("SOLMIRA_TERRAIN_ADDRESS");
    }
};

QTEST_MAIN(TerrainFetchTest)
#include "terrain_fetch_test.moc"
