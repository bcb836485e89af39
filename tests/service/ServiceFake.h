#pragma once

// The system's own service played by a fake server on 127.0.0.1, and a
// client of it on a fake clock.

#include "foundation/HttpClient.h"
#include "service/BrenvixServer.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <QString>

namespace brx::test {

struct ServiceFake {
    FakeHttpServer server;
    FakeClock clock;
    HttpClient http{clock};
    BrenvixServer client{Url(server.url(QStringLiteral("/brenvix")).toString())};

    // Answers `method` on the service path `path` ("api/me").
    void on(const QByteArray& method, const QString& path, FakeHttpServer::Reply reply) {
        server.on(method, QStringLiteral("/brenvix/") + path, std::move(reply));
    }
    void on(const QByteArray& method, const QString& path, FakeHttpServer::Handler handler) {
        server.on(method, QStringLiteral("/brenvix/") + path, std::move(handler));
    }
    int count(const QString& path) const { return server.count(QStringLiteral("/brenvix/") + path); }
    const FakeHttpServer::Request& last() const { return server.requests().back(); }
};

// The sentence of a failed call, for messages.
inline QString errorText(const RequestError& e) { return describe(e); }

// The API error a call failed with, or none.
inline const APIError* apiError(const RequestError& e) { return std::get_if<APIError>(&e); }

} // namespace brx::test
