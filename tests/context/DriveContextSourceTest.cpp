/*
 * Checks a context source that searches Drive by file name and reads back a pointer to a file
 * instead of its contents. The first tests give it account callbacks that return canned files and
 * record the query string and count they receive, so query text, page size, time window and
 * failures are checked without a network. The last test puts a DriveClient, GoogleAuth and
 * HttpClient behind the same kind of callback and compares the request a local fake server
 * received with driveQuery. Searches and reads are coroutines, run to their result by test::finish
 * before anything is checked.
 */
#include "context/DriveContextSource.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "google/DriveClient.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace brx {
namespace drive_context_source_test {
namespace {

using Account = DriveContextSource::Account;
using Files = std::expected<std::vector<DriveFile>, RequestError>;

// The name and link are built from the id, so file("edge", 1000) is titled “Budget edge” and a
// test can tell from the title which file came through. An empty modified leaves the file undated.
DriveFile file(const char* id, std::optional<double> modified) {
    DriveFile f;
    f.id = QString::fromUtf8(id);
    f.name = QStringLiteral("Budget ") + f.id;
    f.mimeType = QStringLiteral("application/pdf");
    f.link = Url(QStringLiteral("https://drive.example/file/") + f.id);
    if (modified) f.modified = Timestamp{*modified};
    return f;
}

// An account answering from a table, recording what it was asked.
struct Drive {
    // Starts as a successful empty list, not an error; a test assigns either files or a
    // RequestError.
    Files answer = std::vector<DriveFile>{};
    std::vector<std::pair<QString, qint64>> asked;
    // The callback holds this, so the Drive must outlive any source built from the account. It
    // reads answer when it runs, not when the account is made.
    Account account(const char* email) {
        return Account{QString::fromUtf8(email), [this](QString q, qint64 n, CancelToken) -> QCoro::Task<Files> {
                           asked.emplace_back(q, n);
                           // Returning a copy leaves answer in place for the next search on the
                           // same source.
                           Files copy = answer;
                           co_return copy;
                       }};
    }
};

ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

TEST(DriveContextQuery, WordsOfThreeLettersOrMoreAndThePersonsFirstAddress) {
    // Two addresses are set but the expected queries name just the first, which holds both a quote
    // and a backslash to exercise the escaping.
    const auto scoped = [](const char* text, ContextQuery::Scope::Kind kind) {
        ContextQuery q = query(text);
        q.scope.emplace();
        q.scope->kind = kind;
        q.scope->emails = {QStringLiteral("o'neil\\x@acme.com"), QStringLiteral("second@acme.com")};
        return q;
    };
    const QString notFolder = QStringLiteral("mimeType != 'application/vnd.google-apps.folder'");
    // In the raw string the address's quote becomes \' and its single backslash becomes two, all
    // inside the query's own single quotes.
    const QString person = QStringLiteral(R"('o\'neil\\x@acme.com')");
    struct Row {
        const char* what;
        ContextQuery query;
        // Empty when no query can be formed, as for “a of Q3”, whose words are all under three
        // letters.
        std::optional<QString> text;
    };
    // “Budget plan for the new year” keeps budget, plan and for, lowercased, and stops at three
    // words. With no words, a person still gives a query, but then it is also limited to files the
    // user owns.
    const Row rows[] = {
        {"short words only", query("a of Q3"), std::nullopt},
        {"the first three long words", query("Budget plan for the new year"),
         QStringLiteral("name contains 'budget' and name contains 'plan' and name contains 'for' and trashed = "
                        "false and ") + notFolder},
        {"a person adds readers and writers", scoped("deck", ContextQuery::Scope::Kind::person),
         QStringLiteral("name contains 'deck' and trashed = false and ") + notFolder + QStringLiteral(" and (") +
             person + QStringLiteral(" in readers or ") + person + QStringLiteral(" in writers)")},
        {"a company adds nothing", scoped("deck", ContextQuery::Scope::Kind::company),
         QStringLiteral("name contains 'deck' and trashed = false and ") + notFolder},
        {"a person without words: files shared with them", scoped("", ContextQuery::Scope::Kind::person),
         QStringLiteral("trashed = false and ") + notFolder + QStringLiteral(" and 'me' in owners and (") + person +
             QStringLiteral(" in readers or ") + person + QStringLiteral(" in writers)")},
        {"a company without words", scoped("", ContextQuery::Scope::Kind::company), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DriveContextSource::driveQuery(row.query), row.text);
    }
}

TEST(DriveContextSearch, CountsWindowAndFailures) {
    Drive drive, failing;
    drive.answer = std::vector<DriveFile>{file("new", 2000), file("edge", 1000), file("undated", std::nullopt)};
    failing.answer = std::unexpected(RequestError(APIError::http(QStringLiteral("Google"), 403, {})));
    // One account answers and the other fails with a 403; the searches below must still succeed
    // with the first one's files.
    const DriveContextSource source({drive.account("Me@X.com"), failing.account("b@x.com")});
    // Pairs of requested limit and count passed to the account: 0 is raised to 1, 25 is cut to 10,
    // and 4 passes unchanged.
    for (const auto& [limit, asked] : {std::pair{0, 1}, std::pair{25, 10}, std::pair{4, 4}}) {
        drive.asked.clear();
        ASSERT_TRUE(test::finish(source.search(query("budget", limit), CancelToken())).has_value());
        ASSERT_EQ(drive.asked.size(), 1u);
        EXPECT_EQ(drive.asked[0].second, asked);
    }
    const auto all = test::finish(source.search(query("budget"), CancelToken()));
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ(all->front().key, QStringLiteral("drive:me@x.com:new"));
    EXPECT_EQ(all->front().ref,
              QStringLiteral(R"({"account":"me@x.com","file":"new","link":"https://drive.example/file/new"})"));
    EXPECT_EQ(all->front().gist, DriveFile::kindLabel(QStringLiteral("application/pdf")));

    // The window includes its start and excludes its end: the file at 1000 stays, the one at 2000
    // goes. The undated file goes too, though it was kept when there was no window.
    ContextQuery windowed = query("budget");
    windowed.after = Timestamp{1000};
    windowed.before = Timestamp{2000};
    const auto kept = test::finish(source.search(windowed, CancelToken()));
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->front().title, QStringLiteral("Budget edge"));

    // “ab” is too short to form a query, so the result is an empty success and the account is
    // never called.
    drive.asked.clear();
    EXPECT_TRUE(test::finish(source.search(query("ab"), CancelToken()))->empty());
    EXPECT_TRUE(drive.asked.empty());

    // With no account left that answers, the failure becomes the result instead of an empty list.
    const DriveContextSource noneAnswer({failing.account("b@x.com")});
    EXPECT_FALSE(test::finish(noneAnswer.search(query("budget"), CancelToken())).has_value());
    EXPECT_FALSE(DriveContextSource({}).takesPart(query("budget")));
}

TEST(DriveContextRead, APointerToTheLinkWithoutAccounts) {
    const DriveContextSource source({});
    ContextRef ref;
    ref.link = QStringLiteral("https://drive.example/file/x");
    // The negative offset is raised to 0, which the offset check below confirms.
    const auto body = test::finish(source.read(ref, 12000, -5, CancelToken()));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->text, QStringLiteral("A file in Google Drive: https://drive.example/file/x\nBrenvix reads Drive "
                                         "files' names, not what's in them. Open the link to read it."));
    EXPECT_EQ(body->title, QStringLiteral("Drive file"));
    EXPECT_EQ(body->offset, 0);
    // An offset beyond the text is pulled back to its total length and yields empty text, not an
    // error. A ref without a link, further down, is an error.
    const auto past = test::finish(source.read(ref, 10, 100000, CancelToken()));
    ASSERT_TRUE(past.has_value());
    EXPECT_EQ(past->offset, past->total);
    EXPECT_TRUE(past->text.isEmpty());
    EXPECT_FALSE(test::finish(source.read(ContextRef{}, 10, 0, CancelToken())).has_value());
}

// Through the Drive client to the fake server: what reaches Drive's search.
TEST(DriveContextOverTheWire, AQuotedAddressArrivesEscapedAndTheTokenOnlyInItsHeader) {
    test::FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http(clock);
    GoogleAuth::Services services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
    services.http = &http;
    services.clock = &clock;
    auto auth = std::make_shared<GoogleAuth>(services);
    auth->setTokens(GoogleAuth::Tokens{QStringLiteral("drive-secret")});
    server.on("GET", QStringLiteral("/drive/v3/files"),
              test::FakeHttpServer::Reply::json(
                  200, R"({"files":[{"id":"f1","name":"Plan","mimeType":"application/pdf",)"
                       R"("webViewLink":"https://drive.google.com/f1","modifiedTime":"2024-03-01T10:00:00Z"}]})"));
    const DriveClient client{GoogleAPI{auth}};
    // The callback captures client by value, so the source does not depend on the local variable.
    const DriveContextSource source({Account{
        QStringLiteral("me@x.com"), [client](QString q, qint64 n, CancelToken cancel) {
            return client.listFiles(std::move(q), n, std::move(cancel));
        }}});
    // The text has quotes and query words of its own, and the address has a quote, so both must
    // survive query building and URL encoding.
    ContextQuery q = query("plan' or name contains '");
    q.scope.emplace().emails = {QStringLiteral("o'neil@x.com")};
    const auto items = test::finish(source.search(q, CancelToken()));
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().key, QStringLiteral("drive:me@x.com:f1"));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    // The percent-encoding is undone before comparing, so this checks the query itself and not how
    // it was encoded.
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), DriveContextSource::driveQuery(q));
    EXPECT_FALSE(request.path.contains(QStringLiteral("drive-secret")));
    EXPECT_FALSE(request.rawQuery.contains("drive-secret"));
}

} // namespace
} // namespace drive_context_source_test
} // namespace brx
