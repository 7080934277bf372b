// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching tiles against a small HTTP server of the test's own on the loopback address, which
// answers each way a real mirror or network can: whole tiles, open sea, errors, redirect loops,
// silence, cut and damaged bodies, ranges for a resumed transfer.

#include "terrain/download/tile_download.h"
#include "core/failure.h"
#include "tile_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <zlib.h>

#include <functional>
#include <map>

using namespace solmira;
using namespace solmira::testing;

namespace {

// The request path must be the one tile_address builds for kTile under the server's own address,
// since the test server's answers are looked up by path.
const TileCorner kTile{46, 8};
const QByteArray kPath = "/skadi/N46/N46E008.hgt.gz";

// A temporary root of its own for one test, removed with the object, so it has to outlive the
// downloads that write there. Neither subfolder is made here: a test that needs one beforehand, or
// needs its name taken by a file, arranges that itself.
struct Folders {
    QTemporaryDir root;
    QString terrain() const { return root.filePath(QStringLiteral("Terreno")); }
    QString work() const { return root.filePath(QStringLiteral("Scaricamento")); }
    // The stall limit is in seconds, as the "per 1 secondi" message of the silent server shows.
    TileDownloadOptions options(const TestServer& server, int stall = 5) const
    {
        return {server.address(), terrain(), work(), stall};
    }
};

// Runs a download to its end (or until stop says so, when it is cancelled).
void run(TileDownload& download, int seconds = 20)
{
    // The spy's wait counts only signals that arrive while it is waiting, so finished has to come
    // through the event loop and not from inside start, even when there is nothing to fetch. A
    // timeout fails the test, but QVERIFY returns from this helper only and the caller goes on.
    QSignalSpy done(&download, &TileDownload::finished);
    download.start();
    QVERIFY(done.wait(seconds * 1000));
}

// The names come sorted, so lists can be compared as they are. A folder that does not exist gives
// an empty list too, so an empty result does not show that the folder was made.
QStringList files_in(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

}  // namespace

// Qt Test runs the private slots in their order here, and calls a slot ending in _data first to
// fill the rows its namesake fetches. The tests that download make their own server and folders,
// so none depends on what an earlier one left.
class TileDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void addresses_and_tiles_needed();
    void failure_texts_data();
    void failure_texts();
    void checks_of_a_file_data();
    void checks_of_a_file();
    void saves_whole_tiles_and_remembers_sea();
    void faults_data();
    void faults();
    void resumes_where_it_stopped_data();
    void resumes_where_it_stopped();
    void cancel_and_close_leave_no_tile();
    void full_disk_and_unwritable_folder();
};

void TileDownloadTest::addresses_and_tiles_needed()
{
    // A base address with a closing slash and, below, one without must both give a single slash
    // before the latitude folder.
    QCOMPARE(tile_address(QStringLiteral("https://mirror.test/skadi/"), kTile).toString(),
             QStringLiteral("https://mirror.test/skadi/N46/N46E008.hgt.gz"));
    // South and west change the letter and drop the sign: latitude -1 becomes S01 in two digits,
    // longitude -12 becomes W012 in three.
    QCOMPARE(tile_address(QStringLiteral("http://h/x"), TileCorner{-1, -12}).toString(),
             QStringLiteral("http://h/x/S01/S01W012.hgt.gz"));
    // Rome, 41.8931 N 12.4828 E, 40 km: its own tile; 11.9 km to 42° N; 0.4828° of longitude to
    // 12° E, 0.4828 × 111.2 × cos 41.89° = 39.96 km; the corner at 42 N 12 E, 41.7 km, is out.
    const auto rome = tiles_around(41.8931, 12.4828, 40.0);
    QCOMPARE(rome.size(), std::size_t(3));
    // The order is checked as well as the content: the point's own tile, then the one 11.9 km off,
    // then the one at 39.96 km, which is only just within the 40.
    QVERIFY(rome[0] == (TileCorner{41, 12}));
    QVERIFY(rome[1] == (TileCorner{42, 12}));
    QVERIFY(rome[2] == (TileCorner{41, 11}));
    // Near a corner: the four tiles, its own first.
    const auto corner = tiles_around(45.98, 8.02, 40.0);
    // The point lies 0.02 degrees from both edges, about 2.2 km from 46 N and 1.5 km from 8 E, so
    // the tile across the corner is in reach too. The far edges, 0.98 degrees away, are over 75 km
    // off.
    QCOMPARE(corner.size(), std::size_t(4));
    QVERIFY(corner[0] == (TileCorner{45, 8}));
    // From the middle of a tile, 10 km reaches no other.
    QCOMPARE(tiles_around(46.5, 8.5, 10.0).size(), std::size_t(1));
}

void TileDownloadTest::failure_texts_data()
{
    // A status of 0 stands for no HTTP answer at all: those rows are told apart by the network
    // error alone.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no name") << int(QNetworkReply::HostNotFoundError) << 0
                             << "il nome \"mirror.test\" non si trova: manca la rete o l'indirizzo è sbagliato";
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0 << "mirror.test rifiuta la connessione";
    QTest::newRow("no network") << int(QNetworkReply::TemporaryNetworkFailureError) << 0 << "la rete non è disponibile";
    QTest::newRow("redirect loop") << int(QNetworkReply::TooManyRedirectsError) << 0
                                   << "mirror.test rimanda da un indirizzo all'altro senza fine";
    QTest::newRow("forbidden") << int(QNetworkReply::ContentAccessDenied) << 403
                               << "mirror.test ha risposto 403 (Forbidden): accesso negato";
    // The test passes the same reason phrase for every row, so "500 (Forbidden)" shows that the
    // phrase is repeated as given and not worked out from the status.
    QTest::newRow("server error") << int(QNetworkReply::InternalServerError) << 500
                                  << "mirror.test ha risposto 500 (Forbidden)";
}

void TileDownloadTest::failure_texts()
{
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, expected);
    // Only the host of this address may appear in the messages, not the whole path.
    QCOMPARE(network_failure_text(QNetworkReply::NetworkError(error), status, QStringLiteral("Forbidden"),
                                  QUrl(QStringLiteral("https://mirror.test/skadi/N46/N46E008.hgt.gz"))),
             expected);
}

void TileDownloadTest::checks_of_a_file_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const std::string tile = small_tile();
    // Dropping the second half also takes away the gzip trailer, so the data ends before the
    // stream does.
    QByteArray cut = gzip(tile);
    cut.chop(cut.size() / 2);
    QByteArray flipped = gzip(tile);
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    QByteArray bad_crc = gzip(tile);
    // A gzip file ends in eight bytes, four of CRC and four of length. The sixth from the end is
    // therefore in the CRC: the body unpacks in full and only the check disagrees.
    bad_crc[bad_crc.size() - 6] = char(bad_crc[bad_crc.size() - 6] ^ 1);
    std::string high = tile;
    // Heights are 16-bit with the high byte first, so the even offset 1000 is the high byte of
    // post 500. With 0x23 there the height is at least 0x2300 = 8960 m, whatever the low byte
    // holds.
    high[1000] = char(0x23);  // 0x23xx: over 8,900 m
    QTest::newRow("whole, named") << gzip(tile, "N46E008.hgt") << "";
    QTest::newRow("whole, unnamed") << gzip(tile) << "";
    QTest::newRow("not gzip") << QByteArray("<html>not here</html>") << "non è un file gzip";
    QTest::newRow("cut short") << cut << "è incompleto";
    QTest::newRow("damaged body") << flipped << "è danneggiato";
    QTest::newRow("damaged check") << bad_crc << "è danneggiato";
    // The name kept in the gzip header is compared with the tile asked for. A file without a name
    // has nothing to compare and is accepted, as the second row shows.
    QTest::newRow("another tile") << gzip(tile, "N45E007.hgt") << "contiene un altro tile";
    QTest::newRow("wrong size") << gzip(tile.substr(0, 5000)) << "ha 5000 byte";
    // One 16-bit post too many. Zeros pack into very little, so the excess shows only in the
    // unpacked size.
    QTest::newRow("too big") << gzip(std::string(static_cast<std::size_t>(kTileBytes1) + 2, '\0')) << "più grande";
    QTest::newRow("impossible height") << gzip(high) << "fuori da quelle possibili";
}

void TileDownloadTest::checks_of_a_file()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    try {
        const std::string tile = checked_tile(kTile, std::string_view(file.constData(), std::size_t(file.size())));
        // Reached only when nothing was thrown, so a row that expects a refusal fails here. An
        // accepted file must also come back unpacked to exactly the bytes that were packed.
        QVERIFY2(refusal.isEmpty(), "accepted a bad file");
        QCOMPARE(tile, small_tile());
    } catch (const Failure& f) {
        QVERIFY2(!refusal.isEmpty(), f.what());
        // The refusals share one failure number and one opening that names the tile; only the rest
        // of the text tells them apart.
        QCOMPARE(f.number(), kFailureBadFileFormat);
        const QString text = QString::fromStdString(f.description());
        QVERIFY2(text.startsWith(QStringLiteral("il file scaricato per N46E008 ")), qPrintable(text));
        QVERIFY2(text.contains(refusal), qPrintable(text));
    }
}

void TileDownloadTest::saves_whole_tiles_and_remembers_sea()
{
    TestServer server;
    Folders folders;
    server.answers[kPath].body = gzip(small_tile(), "N46E008.hgt");
    // Other contents than the first tile's, so that the comparison of the saved file below would
    // notice two tiles swapped.
    server.answers["/skadi/N45/N45E008.hgt.gz"].body = gzip(small_tile(7));
    // N46E009 is not served: open sea.
    {
        TileDownload download({kTile, {45, 8}, {46, 9}}, folders.options(server));
        run(download);
        QVERIFY(download.succeeded());
        QCOMPARE(download.results().size(), std::size_t(3));
        // Results keep the order of the tiles asked for, and open sea counts as a success.
        QCOMPARE(download.results()[2].outcome, TileDownload::Outcome::sea);
    }
    QCOMPARE(files_in(folders.terrain()), (QStringList{"N45E008.hgt", "N46E008.hgt"}));
    QFile saved(QDir(folders.terrain()).filePath(QStringLiteral("N45E008.hgt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().toStdString() == small_tile(7));
    // The part files are gone once their tiles are saved; what stays is the list of sea tiles,
    // which known_sea reads back from the folder.
    QCOMPARE(files_in(folders.work()), QStringList{"mare.txt"});
    QCOMPARE(TileDownload::known_sea(folders.work()), (std::set<std::string>{"N46E009"}));

    // Again: what is there is not fetched, nor is the sea asked for.
    server.requests.clear();
    // A new object with the same folders, so what it knows of tiles and sea can only come from the
    // disk.
    TileDownload again({kTile, {45, 8}, {46, 9}}, folders.options(server));
    run(again);
    QVERIFY(again.succeeded());
    QVERIFY(server.requests.empty());
}

void TileDownloadTest::faults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // The numbers are the cases of the switch in faults(), so the two must change together.
    QTest::newRow("forbidden") << 0 << "ha risposto 403 (Forbidden): accesso negato";
    QTest::newRow("server error") << 1 << "ha risposto 500 (Internal Server Error)";
    QTest::newRow("redirect loop") << 2 << "rimanda da un indirizzo all'altro senza fine";
    QTest::newRow("silent server") << 3 << "non ha mandato dati per 1 secondi";
    QTest::newRow("cut body") << 4 << "ha chiuso la connessione prima della fine";
    QTest::newRow("damaged body") << 5 << "il file scaricato per N46E008 è danneggiato";
    QTest::newRow("wrong size") << 6 << "il file scaricato per N46E008 ha 2000 byte";
    QTest::newRow("refused") << 7 << "127.0.0.1 rifiuta la connessione";
    QTest::newRow("web page") << 8 << "il file scaricato per N46E008 non è un file gzip";
}

void TileDownloadTest::faults()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    TestServer server;
    Folders folders;
    // A reference into the server's own table: what the switch assigns to it is what the server
    // will send.
    Answer& a = server.answers[kPath];
    a.body = gzip(small_tile());
    QString address = server.address();
    switch (kind) {
        case 0:
            a = served(403, "Forbidden", "no");
            break;
        case 1:
            a = served(500, "Internal Server Error", "oops");
            break;
        case 2:
            // The path redirects to itself, so following it never reaches a body.
            a = served(302, "Found", {}, kPath);
            break;
        case 3:
            a.silent = true;
            break;
        case 4:
            a.cut_at = a.body.size() / 3;
            break;
        case 5:
            a.body[a.body.size() / 2] = char(a.body[a.body.size() / 2] ^ 0x55);
            break;
        case 6:
            // A sound gzip file, so that the size is the only thing left to refuse.
            a.body = gzip(std::string(2000, '\1'));
            break;
        case 7: {
            // Listening lets the system choose a free port. The server is destroyed at the end of
            // this case, so by the time of the download nothing listens there and the connection
            // is refused.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost);
            address = QStringLiteral("http://127.0.0.1:%1/skadi").arg(closed.serverPort());
            break;
        }
        case 8:
            a.body = "<html><body>Benvenuti</body></html>";
            break;
    }
    // One second of patience keeps the silent server's row short, and it is the number its message
    // quotes.
    TileDownloadOptions options = folders.options(server, 1);
    options.address = address;
    // The second tile has no answer set on the server, so it comes out as sea unless the
    // connection itself is refused.
    TileDownload download({kTile, {45, 8}}, options);
    run(download);
    QVERIFY(!download.succeeded());
    const auto& first = download.results().at(0);
    QCOMPARE(first.outcome, TileDownload::Outcome::failed);
    QVERIFY2(first.message.contains(message), qPrintable(first.message));
    // A fault is the tile's alone: the next is still asked for (here: sea, or refused too).
    QCOMPARE(download.results().at(1).outcome, kind == 7 ? TileDownload::Outcome::failed : TileDownload::Outcome::sea);
    QVERIFY(files_in(folders.terrain()).isEmpty());
}

void TileDownloadTest::resumes_where_it_stopped_data()
{
    QTest::addColumn<bool>("server_ranges");
    QTest::newRow("from where it stopped") << true;
    QTest::newRow("the server starts again") << false;
}

void TileDownloadTest::resumes_where_it_stopped()
{
    QFETCH(bool, server_ranges);
    TestServer server;
    Folders folders;
    const QByteArray body = gzip(small_tile(), "N46E008.hgt");
    server.answers[kPath] = served(200, "OK", body);
    // Half the body arrives, then the connection closes; these bytes are what the second download
    // has to build on.
    server.answers[kPath].cut_at = body.size() / 2;
    {
        TileDownload first({kTile}, folders.options(server));
        run(first);
        QVERIFY(!first.succeeded());
    }
    // A broken transfer keeps its part file in the work folder, and nothing reaches the terrain
    // folder.
    QCOMPARE(files_in(folders.work()), QStringList{"N46E008.hgt.gz.part"});
    QVERIFY(files_in(folders.terrain()).isEmpty());

    server.answers[kPath].cut_at = -1;
    // Without ranges the server sends the whole body again. The part must then be started over:
    // appended to the kept half, it would not give the tile compared at the end.
    server.answers[kPath].honour_range = server_ranges;
    TileDownload second({kTile}, folders.options(server));
    run(second);
    QVERIFY(second.succeeded());
    // The first byte asked for equals the number already kept: with 1000 bytes cut at 500,
    // "bytes=500-". The request is the same whether or not the server honours it.
    QCOMPARE(server.last_range, "bytes=" + QByteArray::number(body.size() / 2) + "-");
    QCOMPARE(files_in(folders.terrain()), QStringList{"N46E008.hgt"});
    QVERIFY(files_in(folders.work()).isEmpty());
    QFile saved(QDir(folders.terrain()).filePath(QStringLiteral("N46E008.hgt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().toStdString() == small_tile());
}

void TileDownloadTest::cancel_and_close_leave_no_tile()
{
    TestServer server;
    Folders folders;
    server.answers[kPath] = served(200, "OK", gzip(small_tile(), "N46E008.hgt"));
    // A slow answer leaves time to act while the transfer is still under way.
    server.answers[kPath].slow = true;
    {
        TileDownload download({kTile, {45, 8}}, folders.options(server));
        QSignalSpy done(&download, &TileDownload::finished);
        // Here cancel is called from within the download's own progress signal, so it has to bear
        // being entered from there. Waiting for a count above zero makes sure that some data has
        // come.
        connect(&download, &TileDownload::progress, &download, [&](qint64 bytes) {
            if (bytes > 0) download.cancel();
        });
        download.start();
        QVERIFY(done.wait(20000));
        QCOMPARE(download.results().size(), std::size_t(2));
        QCOMPARE(download.results()[0].outcome, TileDownload::Outcome::cancelled);
        // The tile not yet begun is reported as cancelled too, so there is a result for each tile,
        // and finished is still emitted.
        QCOMPARE(download.results()[1].outcome, TileDownload::Outcome::cancelled);
    }
    QVERIFY(files_in(folders.terrain()).isEmpty());
    // The program closed mid-transfer.
    {
        auto download = std::make_unique<TileDownload>(std::vector<TileCorner>{kTile}, folders.options(server));
        QSignalSpy moving(download.get(), &TileDownload::progress);
        download->start();
        // More than two progress signals show that the transfer is moving before the object is
        // destroyed, with no cancel first.
        QTRY_VERIFY_WITH_TIMEOUT(moving.size() > 2, 20000);
        download.reset();
    }
    // Runs the event loop for a moment, so that anything still queued by the destroyed download
    // would have its effect before the folder is looked at.
    QTest::qWait(100);
    QVERIFY(files_in(folders.terrain()).isEmpty());
}

void TileDownloadTest::full_disk_and_unwritable_folder()
{
    TestServer server;
    server.answers[kPath] = served(200, "OK", gzip(small_tile()));
#ifdef Q_OS_LINUX
    {
        // The part file on a full disk.
        Folders folders;
        QVERIFY(QDir().mkpath(folders.work()));
        // Linux fails every write to /dev/full with "no space left". A link to it under the part
        // file's name makes the download meet a full disk without filling one.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), QDir(folders.work()).filePath("N46E008.hgt.gz.part")));
        TileDownload download({kTile}, folders.options(server));
        run(download);
        QVERIFY(!download.succeeded());
        QVERIFY2(download.results()[0].message.contains(QStringLiteral("il disco è pieno")),
                 qPrintable(download.results()[0].message));
    }
#endif
    {
        // Where the tile folder should be there is a file.
        Folders folders;
        // A plain file under the folder's name keeps the folder from being made, whatever rights
        // the user running the test has.
        QFile blocker(folders.terrain());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TileDownload download({kTile}, folders.options(server));
        run(download);
        QVERIFY(!download.succeeded());
        QVERIFY2(download.results()[0].message.contains(QStringLiteral("non si può mettere nella cartella")),
                 qPrintable(download.results()[0].message));
        // What was fetched is kept; once the folder can be made, it is checked and moved in.
        QCOMPARE(files_in(folders.work()), QStringList{"N46E008.hgt.gz.part"});
        QVERIFY(QFile::remove(folders.terrain()));
        server.requests.clear();
        TileDownload again({kTile}, folders.options(server));
        run(again);
        QVERIFY(again.succeeded());
        // Even with the part file kept, the second run asks the server exactly once.
        QCOMPARE(server.requests.size(), std::size_t(1));
        QCOMPARE(files_in(folders.terrain()), QStringList{"N46E008.hgt"});
        QVERIFY(files_in(folders.work()).isEmpty());
    }
}

// Downloads and spies need an event loop but no window, so the test runs without a display. The
// moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TileDownloadTest)
#include "tile_download_test.moc"
