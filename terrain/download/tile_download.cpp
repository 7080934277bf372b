// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/download/tile_download.h"
#include "core/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#ifndef SOLMIRA_TERRAIN_ADDRESS
// Fetches a list of one-degree elevation tiles one after another over HTTP and puts each into the
// tile folder only after checking it whole. A tile goes from next() to request_current(), its
// bytes pass through on_data() into a part file, and on_finished() decides how it ended, inflates
// and checks it, and renames it into place. Each way out for the current tile leads to settle(),
// which records a result, moves index_ on and queues next() again. cancel(), the stall timer and a
// failed write all abort the reply, so on_finished() tells them apart by the flags they set
// beforehand.
#define SOLMIRA_TERRAIN_ADDRESS "https://s3.amazonaws.com/elevation-tiles-prod/skadi"
#endif

namespace solmira {
namespace {

// This is 6371 km × π / 180, the same radius that distance_to_tile uses, so the search box in
// tiles_around and the distances measured inside it agree.
constexpr double kKmPerDegree = 111.195;  // along a meridian, on the mean Earth
constexpr int kMostRedirects = 5;
const char* const kSeaList = "mare.txt";

// The corner is the tile's south-west one, as distance_to_tile reads it: latitude 46, longitude 8
// gives N46E008.hgt, and latitude -1, longitude -5 gives S01W005.hgt.
std::string tile_name(TileCorner c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d%c%03d.hgt", c.latitude < 0 ? 'S' : 'N', std::abs(c.latitude),
                  c.longitude < 0 ? 'W' : 'E', std::abs(c.longitude));
    return text;
}

// Drops the four characters of ".hgt", leaving for instance N46E008, the form used in the sea list
// and in part file names.
QString tile_label(TileCorner c) { return QString::fromStdString(tile_name(c)).chopped(4); }

// Kilometres from the point to the nearest ground of the tile (0 inside it).
double distance_to_tile(double latitude, double longitude, TileCorner c)
{
    // Clamping the point into the tile's square gives the place to measure to; a point already
    // inside stays where it is and its distance comes out as 0.
    const double lat = std::clamp(latitude, double(c.latitude), double(c.latitude + 1));
    const double lon = std::clamp(longitude, double(c.longitude), double(c.longitude + 1));
    const double rad = std::numbers::pi / 180.0;
    const double dlat = (lat - latitude) * rad, dlon = (lon - longitude) * rad;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(latitude * rad) * std::cos(lat * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding may push the root slightly above 1, where asin would return NaN; the min prevents
    // that.
    return 2.0 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

// It never returns, so checked_tile can go on after a call as if the test had passed, for example
// by dereferencing the optional name.
[[noreturn]] void damaged(TileCorner c, const std::string& why)
{
    throw Failure(kFailureBadFileFormat, "il file scaricato per " + tile_name(c).substr(0, 7) + " " + why);
}

// The name a gzip header carries, if any; the header's length through end.
std::optional<std::string> gzip_name(std::string_view bytes)
{
    // nullopt means that this is no gzip file or that its header is cut short; an empty string
    // means a gzip file that carries no name. checked_tile refuses the first and accepts the
    // second.
    if (bytes.size() < 10 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
        static_cast<unsigned char>(bytes[1]) != 0x8b || bytes[2] != 8)
        return std::nullopt;
    const auto flags = static_cast<unsigned char>(bytes[3]);
    std::size_t at = 10;
    if (flags & 4) {  // extra field
        if (at + 2 > bytes.size()) return std::nullopt;
        // The extra field begins with its own length, low byte first: the bytes 4 and 0 move the
        // position from 10 to 16, where the name would start.
        at += 2 + (static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    }
    if (!(flags & 8) || at >= bytes.size()) return std::string();
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(bytes.substr(at, end - at));
}

bool same_name(std::string a, std::string b)
{
    const auto lower = [](std::string& s) {
        // The cast to unsigned char is needed because tolower is undefined for the negative values
        // a plain char can hold.
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    };
    lower(a);
    lower(b);
    return a == b;
}

}  // namespace

QString terrain_address()
{
    // The environment is read at each call, and a variable that is set but empty counts as not
    // set.
    const QString set = qEnvironmentVariable("SOLMIRA_TERRAIN_ADDRESS");
    return set.isEmpty() ? QStringLiteral(SOLMIRA_TERRAIN_ADDRESS) : set;
}

QUrl tile_address(const QString& address, TileCorner corner)
{
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // The first three characters of the tile's name, such as N46, are also the name of the folder
    // it lies in.
    const QString name = QString::fromStdString(tile_name(corner));
    return QUrl(base + QLatin1Char('/') + name.left(3) + QLatin1Char('/') + name + QStringLiteral(".gz"));
}

std::vector<TileCorner> tiles_around(double latitude, double longitude, double reach_km)
{
    const double dlat = reach_km / kKmPerDegree;
    // Degrees of longitude shrink towards the poles, so the box must widen by 1/cos. The floor of
    // 0.01 avoids dividing by almost zero and keeps dlon within 100 times dlat.
    const double cosine = std::max(0.01, std::cos(latitude * std::numbers::pi / 180.0));
    const double dlon = dlat / cosine;
    std::vector<std::pair<double, TileCorner>> found;
    // The box only proposes candidates. From 46.5, 8.5 with a reach of 60 km, dlat is 0.54 and
    // dlon 0.78, so latitudes 45 to 47 and longitudes 7 to 9 give nine tiles. The four diagonal
    // ones are about 67 km away and fall out at the distance test, leaving five.
    for (int lat = static_cast<int>(std::floor(latitude - dlat)); lat <= static_cast<int>(std::floor(latitude + dlat));
         ++lat)
        for (int lon = static_cast<int>(std::floor(longitude - dlon));
             lon <= static_cast<int>(std::floor(longitude + dlon)); ++lon) {
            const TileCorner c{lat, lon};
            const double d = distance_to_tile(latitude, longitude, c);
            if (d <= reach_km) found.emplace_back(d, c);
        }
    // Being stable, the sort leaves tiles at equal distances in the loop's order, south to north
    // and then west to east, so the result is repeatable.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TileCorner> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::string checked_tile(TileCorner corner, std::string_view gzip_bytes)
{
    const std::optional<std::string> name = gzip_name(gzip_bytes);
    if (!name) damaged(corner, "non è un file gzip");
    if (!name->empty()) {
        // Only what follows the last slash or backslash is compared, since the stored name may
        // carry a path.
        const std::string base =
            name->substr(name->find_last_of("/\\") == std::string::npos ? 0 : name->find_last_of("/\\") + 1);
        if (!same_name(base, tile_name(corner)))
            damaged(corner, "contiene un altro tile (\"" + base.substr(0, 40) + "\")");
    }
    std::string out;
    // One byte more than the largest tile: a full tile of 25,934,402 bytes leaves room to spare,
    // so inflate can reach the end of the stream, while a longer one fills the buffer and is
    // recognised as too big.
    out.resize(static_cast<std::size_t>(kTileBytes1) + 1);
    z_stream z{};
    // 15 is the largest window and the added 16 makes zlib expect a gzip wrapper, whose CRC and
    // length it then verifies before reporting Z_STREAM_END.
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw Failure(kFailureInternal, "zlib non parte");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip_bytes.data()));
    z.avail_in = static_cast<uInt>(gzip_bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0) rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t size = out.size() - z.avail_out;
    // Must come before the checks below, because they throw and zlib's memory would otherwise
    // leak.
    inflateEnd(&z);
    if (rc == Z_OK && z.avail_out == 0) damaged(corner, "è più grande di un tile SRTM");
    // When the input runs out early, inflate can make no progress and returns Z_BUF_ERROR, which
    // marks a truncated file rather than a corrupt one.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0)) damaged(corner, "è incompleto");
    if (rc != Z_STREAM_END) damaged(corner, "è danneggiato (i dati compressi non tornano)");
    out.resize(size);
    // Both accepted sizes are even, which the loop below relies on when it reads out[i + 1].
    if (static_cast<std::int64_t>(size) != kTileBytes3 && static_cast<std::int64_t>(size) != kTileBytes1)
        damaged(corner,
                "ha " + std::to_string(size) + " byte, non quelli di un tile SRTM di 1201 o 3601 punti per lato");
    for (std::size_t i = 0; i < size; i += 2) {
        // Heights are signed 16-bit numbers, high byte first: 0xFE 0x0C is -500 and just passes,
        // 0x13 0x88 is 5000 and is refused.
        const auto h =
            static_cast<std::int16_t>(static_cast<unsigned char>(out[i]) << 8 | static_cast<unsigned char>(out[i + 1]));
        if (h != kHgtVoid && (h < kLowestHeight || h > kHighestHeight))
            damaged(corner, "ha una quota di " + std::to_string(h) + " m, fuori da quelle possibili");
    }
    return out;
}

QString network_failure_text(QNetworkReply::NetworkError error, int http_status, const QString& http_reason,
                             const QUrl& url)
{
    const QString host = url.host();
    // Connection errors are worded first. Those Qt derives from an HTTP answer, such as a 503,
    // fall through to the status below, and whatever is left gets the bare error number.
    switch (error) {
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("il nome \"%1\" non si trova: manca la rete o l'indirizzo è sbagliato").arg(host);
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("%1 rifiuta la connessione").arg(host);
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("%1 ha chiuso la connessione prima della fine").arg(host);
        case QNetworkReply::TimeoutError:
            return QStringLiteral("%1 non risponde").arg(host);
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("la connessione sicura con %1 non è riuscita").arg(host);
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("%1 rimanda da un indirizzo all'altro senza fine").arg(host);
        case QNetworkReply::InsecureRedirectError:
            return QStringLiteral("%1 rimanda a un indirizzo non protetto").arg(host);
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return QStringLiteral("la rete non è disponibile");
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return QStringLiteral("il proxy della rete non lascia passare");
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return QStringLiteral("l'indirizzo \"%1\" non è di un server web").arg(url.toDisplayString());
        default:
            break;
    }
    if (http_status >= 400) {
        QString text = QStringLiteral("%1 ha risposto %2").arg(host).arg(http_status);
        // The reason phrase is the server's own text, so its length is capped before it goes into
        // the message.
        if (!http_reason.isEmpty()) text += QStringLiteral(" (%1)").arg(http_reason.left(60));
        if (http_status == 403) text += QStringLiteral(": accesso negato");
        return text;
    }
    return QStringLiteral("lo scaricamento da %1 non è riuscito (errore %2)").arg(host).arg(int(error));
}

QString work_folder_beside(const QString& terrain_folder)
{
    // For /data/tiles this gives /data/Scaricamento. The path should have no trailing slash, or
    // QFileInfo would take the tile folder itself as the parent.
    return QFileInfo(terrain_folder).absoluteDir().filePath(QStringLiteral("Scaricamento"));
}

TileDownload::TileDownload(std::vector<TileCorner> tiles, TileDownloadOptions options, QObject* parent)
    : QObject(parent), tiles_(std::move(tiles)), options_(std::move(options))
{
    if (options_.address.isEmpty()) options_.address = terrain_address();
    // Single shot, and started again whenever data arrives, so it fires only after a silence of
    // stall_seconds and not after a long transfer.
    stall_.setSingleShot(true);
    connect(&stall_, &QTimer::timeout, this, &TileDownload::on_stalled);
}

TileDownload::~TileDownload()
{
    // Closed mid-transfer: the part file stays in the work folder; nothing reaches the tile folder.
    if (reply_) {
        // abort() emits finished at once; without disconnecting first, on_finished would run on an
        // object being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

bool TileDownload::succeeded() const
{
    // Tiles already present and open sea count as success. With no results yet this is true, so it
    // means something only once finished has been emitted.
    return std::all_of(results_.begin(), results_.end(), [](const TileResult& r) {
        return r.outcome != Outcome::failed && r.outcome != Outcome::cancelled;
    });
}

std::set<std::string> TileDownload::known_sea(const QString& work_folder)
{
    std::set<std::string> sea;
    QFile file(QDir(work_folder).filePath(QString::fromLatin1(kSeaList)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return sea;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Upper case matches what tile_label produces, which next() looks up in this set.
        if (!line.isEmpty()) sea.insert(line.toUpper().toStdString());
    }
    return sea;
}

void TileDownload::remember_sea(TileCorner corner) const
{
    QFile file(QDir(options_.work_folder).filePath(QString::fromLatin1(kSeaList)));
    // Appending keeps the labels of earlier runs. If the file cannot be opened the label is simply
    // not kept, and a later run asks the server again.
    if (file.open(QIODevice::Append | QIODevice::Text)) file.write((tile_label(corner) + QLatin1Char('\n')).toUtf8());
}

QString TileDownload::part_path() const
{
    // The name depends on index_, so it is valid only until settle() moves on to the next tile.
    return QDir(options_.work_folder).filePath(tile_label(tiles_[index_]) + QStringLiteral(".hgt.gz.part"));
}

void TileDownload::start()
{
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
        // Redirects from https to plain http are refused under this policy and surface as
        // InsecureRedirectError.
        network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    // Queued, so that no signal is emitted before start() returns, even for an empty list; an
    // event loop must be running.
    QMetaObject::invokeMethod(this, &TileDownload::next, Qt::QueuedConnection);
}

void TileDownload::cancel()
{
    if (cancelled_) return;
    cancelled_ = true;
    // With no transfer under way there is nothing to abort, and the next queued next() sees
    // cancelled_ and ends the run.
    if (reply_) reply_->abort();  // on_finished settles the tile
}

void TileDownload::next()
{
    // On cancelling, the tiles not yet reached are still given a result, so results_ holds one
    // entry per tile when finished is emitted.
    if (cancelled_ || index_ >= tiles_.size()) {
        for (; index_ < tiles_.size(); ++index_)
            results_.push_back({tiles_[index_], Outcome::cancelled, QStringLiteral("annullato")});
        emit finished();
        return;
    }
    const TileCorner corner = tiles_[index_];
    const QString name = QString::fromStdString(tile_name(corner));
    if (QFileInfo(QDir(options_.terrain_folder).filePath(name)).isFile()) return settle(Outcome::present);
    if (known_sea(options_.work_folder).count(tile_label(corner).toStdString())) return settle(Outcome::sea);
    if (!QDir().mkpath(options_.work_folder))
        return fail(
            QStringLiteral("la cartella \"%1\" non si può creare").arg(QDir::toNativeSeparators(options_.work_folder)));
    // Reset here and not in request_current(), which also runs for the second attempt and would
    // otherwise forget that one was made.
    restarted_ = false;
    request_current();
}

void TileDownload::request_current()
{
    part_.setFileName(part_path());
    // Append keeps what an earlier attempt left and adds new bytes after it, so the file's size on
    // opening is the point to resume from.
    if (!part_.open(QIODevice::ReadWrite | QIODevice::Append))
        return fail(QStringLiteral("il file \"%1\" non si può scrivere: %2")
                        .arg(QDir::toNativeSeparators(part_.fileName()), part_.errorString()));
    resumed_from_ = part_.size();
    received_ = resumed_from_;
    stalled_ = write_failed_ = false;
    QNetworkRequest request(tile_address(options_.address, tiles_[index_]));
    request.setMaximumRedirectsAllowed(kMostRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Solmira"));
    // The body as the server stores it: the gzip file is what is checked.
    request.setRawHeader("Accept-Encoding", "identity");
    // With 1,000,000 bytes kept this asks for "bytes=1000000-". A server that honours it answers
    // 206, one that ignores it answers 200 with the whole file; on_data handles both.
    if (resumed_from_ > 0) request.setRawHeader("Range", "bytes=" + QByteArray::number(resumed_from_) + "-");
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &TileDownload::on_data);
    connect(reply_, &QNetworkReply::finished, this, &TileDownload::on_finished);
    stall_.start(options_.stall_seconds * 1000);
    emit progress(received_, -1, all_received_ + received_, int(index_), int(tiles_.size()));
}

void TileDownload::on_data()
{
    if (!reply_ || write_failed_) return;
    stall_.start(options_.stall_seconds * 1000);
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206) {
        reply_->readAll();  // an error page, not the tile
        return;
    }
    if (status == 200 && resumed_from_ > 0) {
        // The server sends the whole file again: start it over.
        part_.resize(0);
        resumed_from_ = received_ = 0;
    }
    const QByteArray data = reply_->readAll();
    if (part_.write(data) != data.size()) {
        write_failed_ = true;
        write_error_ =
            part_.error() == QFileDevice::ResourceError ? QStringLiteral("il disco è pieno") : part_.errorString();
        // abort() runs on_finished before it returns, which is why the flag and the error text are
        // set first and nothing follows but the return.
        reply_->abort();
        return;
    }
    received_ += data.size();
    // On a 206 the header gives only the remaining bytes: 400,000 kept plus 600,000 announced make
    // 1,000,000. A missing header reads as 0 and becomes -1, unknown.
    qint64 total = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    total = total > 0 ? total + resumed_from_ : -1;
    emit progress(received_, total, all_received_ + received_, int(index_), int(tiles_.size()));
}

void TileDownload::on_stalled()
{
    // Set before the abort, because on_finished runs inside it and reads this flag.
    stalled_ = true;
    if (reply_) reply_->abort();
}

void TileDownload::on_finished()
{
    stall_.stop();
    QNetworkReply* reply = reply_;
    if (!reply) return;
    // The reply is still emitting its signal here, so it can't be deleted outright.
    reply->deleteLater();
    reply_ = nullptr;
    // Bytes may still be waiting unread; on_data needs reply_ to fetch them, so it is put back for
    // that one call. A write failure there sets write_failed_, which is tested below.
    if (!write_failed_ && reply->bytesAvailable() > 0) {
        reply_ = reply;  // the last bytes
        on_data();
        reply_ = nullptr;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QUrl url = reply->url();
    const QNetworkReply::NetworkError error = reply->error();
    // Closing flushes the buffered bytes, so the file read back below is complete.
    part_.close();

    // The order matters: an abort of our own also leaves an error on the reply, so the flags must
    // be looked at before the status and error. Cancelling and stalling keep the part file for
    // resuming; a failed write removes it.
    if (cancelled_) return settle(Outcome::cancelled, QStringLiteral("annullato"));
    if (write_failed_) {
        QFile::remove(part_.fileName());
        return fail(QStringLiteral("il file \"%1\" non si può scrivere: %2")
                        .arg(QDir::toNativeSeparators(part_.fileName()), write_error_));
    }
    if (stalled_)
        return fail(
            QStringLiteral("%1 non ha mandato dati per %2 secondi").arg(url.host()).arg(options_.stall_seconds));
    if (status == 404) {
        // The mirror has no tile of open sea.
        QFile::remove(part_.fileName());
        remember_sea(tiles_[index_]);
        return settle(Outcome::sea);
    }
    // Nothing past what was kept: it may be the whole file already (a tile fetched whole that
    // could not be moved into place), which the check below tells.
    const bool kept_whole = status == 416 && resumed_from_ > 0;
    // A 416 also comes with a network error, so it is let past this test and the kept file goes on
    // to be checked.
    if (!kept_whole && (error != QNetworkReply::NoError || (status != 200 && status != 206)))
        return fail(network_failure_text(error, status, reason, url));

    // Read back from disk and not from the reply, since the check needs the resumed bytes as well
    // as the new ones.
    QFile part(part_.fileName());
    if (!part.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("il file \"%1\" non si può leggere").arg(QDir::toNativeSeparators(part.fileName())));
    const QByteArray bytes = part.readAll();
    part.close();
    std::string tile;
    try {
        tile = checked_tile(tiles_[index_], std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const Failure& f) {
        // A refused file must go, or the next attempt would resume from the same bad bytes.
        QFile::remove(part_.fileName());
        if (resumed_from_ > 0 && !restarted_) {
            // The kept beginning may belong to an older copy: once more from the start.
            restarted_ = true;
            return request_current();
        }
        return fail(QString::fromStdString(f.description()));
    }
    const QString name = QString::fromStdString(tile_name(tiles_[index_]));
    const QString made = QDir(options_.work_folder).filePath(name);
    QFile::remove(made);
    QFile out(made);
    // The flush brings out a full disk now, before the rename can put a short file into the tile
    // folder.
    if (!out.open(QIODevice::WriteOnly) || out.write(tile.data(), qint64(tile.size())) != qint64(tile.size()) ||
        !out.flush()) {
        const QString why =
            out.error() == QFileDevice::ResourceError ? QStringLiteral("il disco è pieno") : out.errorString();
        out.close();
        QFile::remove(made);
        return fail(QStringLiteral("il tile non si può scrivere in \"%1\": %2")
                        .arg(QDir::toNativeSeparators(options_.work_folder), why));
    }
    out.close();
    const QString target = QDir(options_.terrain_folder).filePath(name);
    // QFile::rename won't replace an existing target, and across volumes it falls back to copying,
    // which would lose the all-or-nothing move. On failure the part file stays, so a later run can
    // use it without fetching it again.
    if (!QDir().mkpath(options_.terrain_folder) || !QFile::rename(made, target)) {
        QFile::remove(made);
        return fail(QStringLiteral("il tile non si può mettere nella cartella \"%1\"")
                        .arg(QDir::toNativeSeparators(options_.terrain_folder)));
    }
    QFile::remove(part_.fileName());
    settle(Outcome::saved);
}

void TileDownload::fail(const QString& message) { settle(Outcome::failed, message); }

void TileDownload::settle(Outcome outcome, const QString& message)
{
    // Built before index_ moves and handed to tile_done as a local copy, so it still names the
    // tile just ended.
    const TileResult result{tiles_[index_], outcome, message};
    results_.push_back(result);
    all_received_ += received_;
    received_ = resumed_from_ = 0;
    ++index_;
    emit tile_done(result);
    emit progress(0, -1, all_received_, int(index_), int(tiles_.size()));
    // Queued rather than called, so a long run of tiles already present doesn't nest calls, and
    // on_finished returns before the next request begins.
    QMetaObject::invokeMethod(this, &TileDownload::next, Qt::QueuedConnection);
}

}  // namespace solmira
