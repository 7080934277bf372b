// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small HTTP server on the loopback address for the tests of fetching tiles: each path answers
// as the test says (a tile, an error, a redirect, silence, a cut or slow body, ranges), and the
// gzip tiles it serves.

#include "terrain/download/tile_download.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace solmira::testing {

// A 1201-post tile of gentle heights, with a few voids.
inline std::string small_tile(int offset = 0)
{
    std::string bytes(static_cast<std::size_t>(kTileBytes3), '\0');
    for (std::size_t i = 0; i < bytes.size() / 2; ++i) {
        const int h = (i % 9000 == 17) ? -32768 : static_cast<int>((i / 1201 + i % 1201) % 3000) + offset;
        bytes[2 * i] = static_cast<char>((h >> 8) & 0xff);
        bytes[2 * i + 1] = static_cast<char>(h & 0xff);
    }
    return bytes;
}

// gzip of bytes, with name in the header when given.
inline QByteArray gzip(const std::string& bytes, const char* name = nullptr)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    gz_header header{};
    if (name) {
        header.name = reinterpret_cast<Bytef*>(const_cast<char*>(name));
        deflateSetHeader(&z, &header);
    }
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, uLong(bytes.size())) + 64), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// What the server does for one path.
struct Answer {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QByteArray location;       // a redirect's target
    bool honour_range = true;  // answer a Range with 206
    qsizetype cut_at = -1;     // send only this much of the body, then close
    bool silent = false;       // accept and never answer
    bool slow = false;         // the body a little at a time
};

inline Answer served(int status, QByteArray reason, QByteArray body, QByteArray location = {})
{
    Answer a;
    a.status = status;
    a.reason = std::move(reason);
    a.body = std::move(body);
    a.location = std::move(location);
    return a;
}

class TestServer : public QObject {
public:
    TestServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { on_request(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/skadi").arg(server_.serverPort()); }
    std::map<QByteArray, Answer> answers;
    std::vector<QByteArray> requests;  // "path range" of each request
    QByteArray last_range;

private:
    void on_request(QTcpSocket* s)
    {
        QByteArray& in = pending_[s];
        in += s->readAll();
        if (!in.contains("\r\n\r\n")) return;
        const QList<QByteArray> lines = in.left(in.indexOf("\r\n\r\n")).split('\n');
        in.clear();
        const QByteArray path = lines[0].split(' ').value(1);
        QByteArray range;
        for (const QByteArray& l : lines)
            if (l.toLower().startsWith("range:")) range = l.mid(6).trimmed();
        requests.push_back(path + ' ' + range);
        last_range = range;
        const auto found = answers.find(path);
        Answer a = found == answers.end() ? served(404, "Not Found", "no such tile") : found->second;
        if (a.silent) return;
        QByteArray body = a.body;
        int status = a.status;
        QByteArray reason = a.reason;
        QByteArray extra;
        if (status == 200 && !range.isEmpty() && a.honour_range) {
            const qsizetype from = range.mid(6, range.indexOf('-') - 6).toLongLong();
            if (from >= body.size()) {
                status = 416;
                reason = "Range Not Satisfiable";
                body.clear();
            } else {
                extra = "Content-Range: bytes " + QByteArray::number(from) + "-" + QByteArray::number(body.size() - 1) +
                        "/" + QByteArray::number(body.size()) + "\r\n";
                body = body.mid(from);
                status = 206;
                reason = "Partial Content";
            }
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
        if (!a.location.isEmpty()) head += "Location: " + a.location + "\r\n";
        head += extra + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        s->write(head);
        if (a.cut_at >= 0) {
            s->write(body.left(a.cut_at));
            s->flush();
            s->disconnectFromHost();
            return;
        }
        if (a.slow) {
            auto* timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, s, [s, body, sent] {
                s->write(body.mid(*sent, 4096));
                *sent += 4096;
                if (*sent >= body.size()) s->disconnectFromHost();
            });
            timer->start(20);
            return;
        }
        s->write(body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

}  // namespace solmira::testing
