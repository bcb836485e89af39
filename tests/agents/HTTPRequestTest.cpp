// Reading the bytes of one local request into its parts, and writing an
// answer's bytes.
#include "platform/LocalListener.h"

#include <gtest/gtest.h>

namespace brx::httprequest {
namespace {

using Verdict = LocalRequest::Verdict;

// Feeds raw bytes to LocalRequest and checks its verdict and the parts it read, then checks the
// bytes HTTPResponse writes. take() answers whole, more or malformed, and request() is read only
// after whole. The Host line here names the port each reader is built with, and every request
// expected to be whole carries it.
const QByteArray kHost = "Host: 127.0.0.1:47321\r\n";

TEST(HTTPRequest, IsReadIntoItsParts) {
    // The fields after the verdict are compared only for whole requests; other rows leave them
    // empty.
    struct Row {
        const char* what;
        QByteArray bytes;
        Verdict verdict;
        QString method;
        QString path;
        QHash<QString, QString> query;
        QByteArray body;
    };
    // Bytes that could still be completed give more; those that no further bytes can mend are
    // malformed at once. The length alone sets the body: seven bytes for a length of 5 give
    // "abcde", and with no length "abc" is ignored. In the query the last x wins, an item without
    // "=" is empty, and %40 is decoded while "+" stays a plus. The method keeps its case, and a
    // target that is no path is read as "/".
    const Row rows[] = {
        {"the least request", "GET / HTTP/1.1\r\n" + kHost + "\r\n", Verdict::whole, "GET", "/", {}, {}},
        {"no blank line yet", "GET / HTTP/1.1\r\n" + kHost, Verdict::more, {}, {}, {}, {}},
        {"a length in capitals among blanks", "POST /x HTTP/1.1\r\n" + kHost + "CONTENT-LENGTH:  12 \r\n\r\n" +
                                                  "0123456789ab", Verdict::whole, "POST", "/x", {}, "0123456789ab"},
        {"three of five body bytes", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 5\r\n\r\nabc", Verdict::more, {},
         {}, {}, {}},
        {"seven bytes for five", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 5\r\n\r\nabcdefg", Verdict::whole,
         "POST", "/", {}, "abcde"},
        {"no length: no body, whatever follows", "POST / HTTP/1.1\r\n" + kHost + "\r\nabc", Verdict::whole, "POST", "/",
         {}, {}},
        {"many blanks in the request line", "post    /hooks/claude     HTTP/1.1\r\n" + kHost + "\r\n", Verdict::whole,
         "post", "/hooks/claude", {}, {}},
        {"repeated and empty query items", "POST /hooks/claude?x=1&x=2&y HTTP/1.1\r\n" + kHost + "\r\n",
         Verdict::whole, "POST", "/hooks/claude", {{"x", "2"}, {"y", ""}}, {}},
        {"percent-encoding and a plus", "GET /a%20b?q=a+b%40c HTTP/1.1\r\n" + kHost + "\r\n", Verdict::whole, "GET",
         "/a b", {{"q", "a+b@c"}}, {}},
        {"a target that is no path", "GET http://[x HTTP/1.1\r\n" + kHost + "\r\n", Verdict::whole, "GET", "/", {}, {}},
        {"a request line of one word", "GET\r\n" + kHost + "\r\n", Verdict::malformed, {}, {}, {}, {}},
        {"a header that is not UTF-8", "GET / HTTP/1.1\r\n" + kHost + "X: \xc3\x28\r\n\r\n", Verdict::malformed, {}, {},
         {}, {}},
        {"a line fed alone", "GET / HTTP/1.1\n", Verdict::malformed, {}, {}, {}, {}},
        {"a length with a sign", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: +5\r\n\r\n", Verdict::malformed, {},
         {}, {}, {}},
        {"a chunked body", "POST / HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked\r\n\r\n", Verdict::malformed, {},
         {}, {}, {}},
        // The length as HTTP reads it, and a head holding nothing but headers:
        // what follows a request is never more of it.
        {"tabs around the length", "POST / HTTP/1.1\r\n" + kHost + "Content-Length:\t3\t\r\n\r\nabc", Verdict::whole,
         "POST", "/", {}, "abc"},
        {"the same length twice", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\ncontent-length: 3\r\n\r\nabc",
         Verdict::whole, "POST", "/", {}, "abc"},
        {"lengths that differ", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcde",
         Verdict::malformed, {}, {}, {}, {}},
        {"a line that is no header", "GET / HTTP/1.1\r\n" + kHost + "Content-Length:  3 \r\nelloGET / HTTP/1.1\r\n\r\n",
         Verdict::malformed, {}, {}, {}, {}},
        {"a blank before the colon", "POST / HTTP/1.1\r\n" + kHost + "Content-Length : 3\r\n\r\nabc", Verdict::malformed,
         {}, {}, {}, {}},
        {"a folded line", "POST / HTTP/1.1\r\n" + kHost + "X: a\r\n Content-Length: 3\r\n\r\nabc", Verdict::malformed,
         {}, {}, {}, {}},
        {"a form feed before the length", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: \f3\r\n\r\nabc",
         Verdict::malformed, {}, {}, {}, {}},
        {"a CR of its own", "POST / HTTP/1.1\r\n" + kHost + "X: a\rContent-Length: 3\r\n\r\nabc", Verdict::malformed,
         {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new reader for each row, so nothing of one request is carried into the next.
        LocalRequest reader(ListenerLimits{}, 47321);
        EXPECT_EQ(reader.take(row.bytes), row.verdict);
        if (row.verdict != Verdict::whole) continue;
        const HTTPRequest r = reader.request();
        EXPECT_EQ(r.method, row.method);
        EXPECT_EQ(r.path, row.path);
        EXPECT_EQ(r.query, row.query);
        EXPECT_EQ(r.body, row.body);
        // The value comes without the blank after the colon and without the line end.
        EXPECT_EQ(r.header("host"), u"127.0.0.1:47321");
    }
}

TEST(HTTPRequest, HeaderNamesAreLowerCasedAndTheLastOfANameHolds) {
    LocalRequest reader(ListenerLimits{}, 47321);
    // The two names differ only in case and must land in one entry. The later value replaces the
    // earlier one; they are not joined.
    ASSERT_EQ(reader.take("POST / HTTP/1.1\r\n" + kHost + "X-Brenvix-Token:  a \r\nx-brenvix-token: b\r\n\r\n"),
              Verdict::whole);
    const HTTPRequest r = reader.request();
    EXPECT_EQ(r.header("x-brenvix-token"), u"b");
    // Host and the token: the repeated name adds no third entry.
    EXPECT_EQ(r.headers.size(), 2);
}

TEST(HTTPResponse, IsWrittenWithItsPhraseAndLength) {
    struct Row {
        int status;
        const char* statusLine;
    };
    // 503 stands for a status without a phrase of its own here: the line still gets a word,
    // "Status", in that place.
    for (const Row& row : {Row{200, "HTTP/1.1 200 OK\r\n"}, Row{202, "HTTP/1.1 202 Accepted\r\n"},
                           Row{401, "HTTP/1.1 401 Unauthorized\r\n"}, Row{405, "HTTP/1.1 405 Method Not Allowed\r\n"},
                           Row{503, "HTTP/1.1 503 Status\r\n"}}) {
        const QByteArray bytes = HTTPResponse{row.status, "application/json", {}}.serialized();
        EXPECT_TRUE(bytes.startsWith(row.statusLine)) << bytes.toStdString();
        // An empty body still states its length, so a client need not wait for more.
        EXPECT_TRUE(bytes.contains("\r\nContent-Length: 0\r\n")) << bytes.toStdString();
    }
    const QByteArray body(1000, 'j');
    // Fixes the order as well: type, length, then Connection: close as the last header before the
    // blank line.
    const QByteArray bytes = HTTPResponse{200, "application/json", body}.serialized();
    EXPECT_TRUE(bytes.contains("\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nConnection: close\r\n\r\n"));
    // The body follows the blank line unchanged, with nothing after it, so its 1000 bytes agree
    // with the stated length.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n" + body));
}

} // namespace
} // namespace brx::httprequest
