#pragma once

// The answers after which a write's outcome stays unknown, shared by every
// write that looks for an earlier try before it writes again: the ways the
// look can fail, and the answers to the write itself that say nothing sure of
// it. Each such write is run through them all and reaches its server once.

#include "tests/support/FakeHttpServer.h"

#include <QByteArray>
#include <vector>

namespace brx::test {

struct UnsureAnswer {
    const char* name;
    FakeHttpServer::Reply reply;
};

// A look for an earlier try that fails in any way. `wrongShape` is a 200
// JSON answer of the service that holds no list where the list should be.
// The rate limits ask to wait no time, so that a client that waits them out
// goes on at once (a fake clock's due waits end with finishEndingDueWaits).
inline std::vector<UnsureAnswer> failedLooks(const QByteArray& wrongShape) {
    using Reply = FakeHttpServer::Reply;
    Reply rateLimited = Reply::json(403, R"({"message":"API rate limit exceeded","error":"ratelimitexceeded"})");
    Reply tooMany = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
    rateLimited.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
    tooMany.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
    return {
        {"a 500", Reply::json(500, R"({"message":"Server Error"})")},
        {"a 403 for a rate limit", rateLimited},
        {"a 429", tooMany},
        {"the answer lost", Reply::close()},
        {"a 200 that is not JSON", Reply::json(200, "<html>OK</html>")},
        {"a 200 of the wrong shape", Reply::json(200, wrongShape)},
    };
}

// An answer to the write that says nothing sure of it: it may have been
// made. `wrongShape` is a 200 JSON answer of the service that doesn't say
// what was made.
inline std::vector<UnsureAnswer> unsureWriteAnswers(const QByteArray& wrongShape) {
    using Reply = FakeHttpServer::Reply;
    return {
        {"the answer lost", Reply::close()},
        {"a 504", Reply::json(504, "{}")},
        {"a 200 that is not JSON", Reply::json(200, "<html>OK</html>")},
        {"a 200 of the wrong shape", Reply::json(200, wrongShape)},
    };
}

} // namespace brx::test
