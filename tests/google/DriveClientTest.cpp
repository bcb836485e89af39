/*
 * Checks how Drive query strings are built, how card titles turn into search words and MIME types,
 * how files are labelled and ordered, and how one listing is requested and read. The query, title
 * and label tests call static functions and need no server. The fixture tests point a DriveClient
 * at a local fake HTTP server and set the access token by hand. They register a reply first, wait
 * for the listing to finish, then compare both the result and the request that the server
 * recorded.
 */
#include "google/DriveClient.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::q;

const QString kDriveFilesPath = QStringLiteral("/drive/v3/files");
// Folders are kept out of name searches and sharing searches alike, so the expected strings below
// share this clause.
const QString kNotFolder = QStringLiteral("mimeType != 'application/vnd.google-apps.folder'");

TEST(DriveQueries, ValuesAreQuotedSoOutsideTextCannotChangeTheQuery) {
    EXPECT_EQ(DriveClient::nameContainsQuery({q("budget"), q("review")}),
              q("name contains 'budget' and name contains 'review' and trashed = false and ") + kNotFolder);
    // A quote cannot end the literal early, nor a backslash escape ours.
    EXPECT_EQ(DriveClient::nameContainsQuery({q(R"(a\' or name contains 'x)")}),
              q(R"(name contains 'a\\\' or name contains \'x' and trashed = false and )") + kNotFolder);
    // The address goes into the query twice, for readers and for writers, so both copies need the
    // escape: o'neil becomes o\'neil. The brackets keep the "or" from loosening the conditions
    // before it.
    EXPECT_EQ(DriveClient::sharedWithQuery(q("o'neil@x.com")),
              q("trashed = false and ") + kNotFolder +
                  q(R"( and 'me' in owners and ('o\'neil@x.com' in readers or 'o\'neil@x.com' in writers))"));
    // The types are passed with presentation first but come out with pdf first: the text follows
    // sorted order, not the order given.
    EXPECT_EQ(DriveClient::sharedWithTypesQuery(q("a@x.com"), {q("application/vnd.google-apps.presentation"),
                                                               q("application/pdf")}),
              DriveClient::sharedWithQuery(q("a@x.com")) +
                  q(" and (mimeType = 'application/pdf' or mimeType = 'application/vnd.google-apps.presentation')"));
}

TEST(DriveQueries, TitleWordsAndKinds) {
    struct Case {
        const char* title;
        const char* counterpart;
        // No value means the title offers nothing to search by. "Finance" goes because the
        // counterpart's name holds it, the five Greek names are cut to three, and a repeated word
        // stays repeated, in lower case.
        std::optional<QStringList> words;
    } cases[] = {
        {"Send the deck to finance", "Finance Team", std::nullopt},
        {"Share the Q3 budget doc", "", QStringList{q("budget")}},
        {"Lunch on Friday", "", std::nullopt},
        {"Alpha beta gamma delta epsilon report", "", QStringList{q("alpha"), q("beta"), q("gamma")}},
        {"2024 plan deck", "", QStringList{q("2024")}},
        {"Review the roadmap with Dana roadmap-v2", "Dana Reyes", QStringList{q("review"), q("roadmap-v2")}},
        {"Sales sales memo", "", QStringList{q("sales"), q("sales")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveClient::titleSearchWords(q(c.title), q(c.counterpart)), c.words) << c.title;

    const QString slides = q("application/vnd.google-apps.presentation");
    const QString pdf = q("application/pdf");
    // "Deck" stands for two kinds, since a deck may be stored as Google Slides or as a PDF.
    EXPECT_EQ(DriveClient::mimeTypesForTitle(q("Send the deck to finance")), (TextSet{slides, pdf}));
    EXPECT_EQ(DriveClient::mimeTypesForTitle(q("2024 plan deck")), (TextSet{slides, pdf}));
    // Kind words add up to one set and match whatever their case; "one-pager" is found with its
    // hyphen.
    EXPECT_EQ(DriveClient::mimeTypesForTitle(q("The one-pager and the Sheet")),
              (TextSet{q("application/vnd.google-apps.document"), pdf, q("application/vnd.google-apps.spreadsheet")}));
    // Digits separate words here: "pdf2" holds the word "pdf".
    EXPECT_EQ(DriveClient::mimeTypesForTitle(q("pdf2")), (TextSet{pdf}));
    // A title without a kind word gives no value rather than an empty set, so callers must test
    // for it before building a query.
    EXPECT_EQ(DriveClient::mimeTypesForTitle(q("Lunch on Friday")), std::nullopt);
}

TEST(DriveFiles, KindLabelsPromptLinesAndOrder) {
    // Types are compared exactly: the upper-case PDF type falls through to the plain "file" label,
    // as an unlisted type such as zip does.
    struct Case {
        const char* type;
        const char* label;
    } cases[] = {
        {"application/vnd.google-apps.document", "Google Doc"},
        {"application/vnd.google-apps.folder", "Drive folder"},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "Word doc"},
        {"text/csv", "Spreadsheet"},
        {"application/vnd.ms-powerpoint", "Slides"},
        {"image/png", "Image"},
        {"application/zip", "file"},
        {"APPLICATION/PDF", "file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveFile::kindLabel(q(c.type)), q(c.label)) << c.type;

    DriveFile a{q("1"), q("Budget"), q("application/pdf"), Url(q("https://drive.google.com/a")), Timestamp{10}};
    DriveFile b{q("2"), q("Plan"), q("text/plain"), Url(q("https://drive.google.com/b")), std::nullopt};
    EXPECT_EQ(DriveFile::promptLines({a, b}),
              (QStringList{q("Budget (PDF): https://drive.google.com/a"), q("Plan (file): https://drive.google.com/b")}));
    // A dated file comes before an undated one, and a file never comes before itself. Sorting
    // needs that last rule, since std::sort requires a strict ordering.
    EXPECT_TRUE(DriveFile::newestFirst(a, b));
    EXPECT_FALSE(DriveFile::newestFirst(b, a));
    EXPECT_FALSE(DriveFile::newestFirst(a, a));
}

class DriveClientTest : public ::testing::Test {
  protected:
    // Endpoints are derived from the fake server's address, so the server must already be running
    // here. The token is set without a refresh token, which is enough for a single listing.
    DriveClientTest() : http(clock) {
        GoogleAuth::Services services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        services.http = &http;
        services.clock = &clock;
        auth = std::make_shared<GoogleAuth>(services);
        auth->setTokens(GoogleAuth::Tokens{q("drive-access")});
    }
    DriveClient client() { return DriveClient{GoogleAPI{auth}}; }

    // Order matters: http is built from clock, and auth is given pointers to both. Members are
    // destroyed in reverse, so the fixture lets go of auth before the objects it points to.
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    std::shared_ptr<GoogleAuth> auth;
};

TEST_F(DriveClientTest, ListsOnePageAndKeepsFilesWithAWebPage) {
    server.on("GET", kDriveFilesPath, FakeHttpServer::Reply::json(200, R"({"files":[
        {"id":"f1","name":"Budget","mimeType":"application/pdf","webViewLink":"https://drive.google.com/f1",
         "modifiedTime":"2025-03-04T09:15:30.250Z"},
        {"id":"f2","name":"No page","mimeType":"application/pdf"},
        {"id":"f3","name":"Plan","mimeType":"text/plain","webViewLink":"https://drive.google.com/f3",
         "modifiedTime":"2025-03-04T09:15:30Z"},
        {"id":"f4","name":"Odd time","mimeType":"text/plain","webViewLink":"https://drive.google.com/f4",
         "modifiedTime":"yesterday"}]})"));
    // The plus sign in the address is deliberate: form decoding reads a bare "+" as a space, which
    // would search for another address.
    const QString query = DriveClient::sharedWithQuery(q("jane+work@x.com"));
    const auto files = test::finish(client().listFiles(query, 5));
    ASSERT_TRUE(files);
    // Four files are sent and three kept: f2 has no webViewLink, so there would be nothing to
    // open.
    ASSERT_EQ(files->size(), 3u);
    EXPECT_EQ((*files)[0].id, q("f1"));
    EXPECT_EQ((*files)[0].link, Url(q("https://drive.google.com/f1")));
    EXPECT_EQ((*files)[0].modified, parseISO8601Date(u"2025-03-04T09:15:30.250Z"));
    EXPECT_EQ((*files)[1].modified, parseISO8601Date(u"2025-03-04T09:15:30Z"));
    // A time that cannot be parsed costs the file its date, not its place in the list.
    EXPECT_EQ((*files)[2].modified, std::nullopt);

    ASSERT_EQ(server.requests().size(), 1u);
    const FakeHttpServer::Request& r = server.requests()[0];
    EXPECT_EQ(r.header("Authorization"), "Bearer drive-access");
    // The query arrives whole: "+" stays a plus, quotes and spaces intact.
    EXPECT_EQ(r.query.queryItemValue(q("q"), QUrl::FullyDecoded), query);
    // The plus must travel percent-encoded, and spaces must not be written as "+" either, so the
    // raw text holds none.
    EXPECT_FALSE(r.rawQuery.contains('+'));
    EXPECT_TRUE(r.rawQuery.startsWith("q="));
    EXPECT_TRUE(r.rawQuery.endsWith("&pageSize=5&includeItemsFromAllDrives=true&supportsAllDrives=true"));
    EXPECT_EQ(r.query.queryItemValue(q("fields"), QUrl::FullyDecoded),
              q("files(id,name,mimeType,webViewLink,modifiedTime)"));
    EXPECT_EQ(r.query.queryItemValue(q("orderBy"), QUrl::FullyDecoded), q("modifiedTime desc"));
    // One listing is one page: the size limit is sent and no further page is asked for.
    EXPECT_FALSE(r.query.hasQueryItem(q("pageToken")));
}

// Refusals keep their HTTP status. A 200 answer whose file lacks a name fails as a whole, unlike a
// missing link, which drops just that file.
TEST_F(DriveClientTest, RefusalsUnreadableAnswersAndMissingTokensFail) {
    struct Case {
        int status;
        QByteArray body;
        APIError::Kind kind;
    } cases[] = {
        {401, R"({"error":{"code":401}})", APIError::Kind::http},
        {403, R"({"error":{"errors":[{"reason":"accessNotConfigured"}]}})", APIError::Kind::http},
        {200, R"({"files":[{"id":"f1","mimeType":"application/pdf","webViewLink":"https://x"}]})",
         APIError::Kind::badResponse},
    };
    for (const Case& c : cases) {
        server.on("GET", kDriveFilesPath, FakeHttpServer::Reply::json(c.status, c.body));
        const auto files = test::finish(client().listFiles(q("trashed = false"), 3));
        ASSERT_FALSE(files);
        const auto* api = std::get_if<APIError>(&files.error());
        ASSERT_TRUE(api) << c.status;
        EXPECT_EQ(api->kind, c.kind);
        // The status is compared for HTTP refusals alone; the unreadable answer is told apart by
        // its kind.
        if (c.kind == APIError::Kind::http) {
            EXPECT_EQ(api->status, c.status);
        }
    }
    // An empty answer lists nothing.
    server.on("GET", kDriveFilesPath, FakeHttpServer::Reply::json(200, "{}"));
    EXPECT_EQ(test::finish(client().listFiles(q("trashed = false"), 3)), std::vector<DriveFile>{});

    // Earlier requests are cleared so that the last check proves the missing token stopped the
    // call before it reached the server.
    server.clearRequests();
    auth->setTokens(std::nullopt);
    const auto files = test::finish(client().listFiles(q("trashed = false"), 3));
    ASSERT_FALSE(files);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace brx
