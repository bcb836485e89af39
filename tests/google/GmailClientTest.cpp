/*
 * Runs GmailClient against a local fake HTTP server and checks both sides of the exchange: the
 * requests that arrive and the values or errors that come back. A test registers answers by method
 * and path, calls the client, waits through test::finish and then inspects the server's recorded
 * requests. Registering a path again replaces its answer, which lets one test walk through several
 * outcomes. Much of the attention goes to what must not happen: a request with a malformed id or
 * search term, the token sent to another base, or a second send. The free functions that build
 * search terms, check ids and turn signatures into text are tested directly.
 */
#include "google/GmailClient.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

using test::kGmailListPath;
using test::kGmailProfilePath;
using test::kGmailSendPath;

// Routes are registered with the path alone; the host and port come from the fake server's base
// URL.
const QString kGmailBase = QStringLiteral("/gmail/v1/users/me");

// A Gmail message resource: a text/plain body, From, To and Subject, and
// the labels given.
QJsonObject messageResource(const QString& id, const QString& body, const QString& to = QStringLiteral("bo@y.com"),
                            const QStringList& labels = {QStringLiteral("INBOX")},
                            const QString& from = QStringLiteral("Ann <ann@x.com>")) {
    const QJsonArray headers = {QJsonObject{{"name", "From"}, {"value", from}},
                                QJsonObject{{"name", "To"}, {"value", to}},
                                QJsonObject{{"name", "Subject"}, {"value", "Plans " + id}}};
    // Gmail delivers body data in the URL variant of base64, and the padding is left off here too,
    // so the client has to decode without it.
    const QString data = QString::fromLatin1(
        body.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return QJsonObject{{"id", id},
                       {"threadId", "t-" + id},
                       {"labelIds", QJsonArray::fromStringList(labels)},
                       {"internalDate", "1700000000000"},
                       {"payload", QJsonObject{{"mimeType", "text/plain"},
                                               {"headers", headers},
                                               {"body", QJsonObject{{"data", data}}}}}};
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Refs "<prefix>0" ... as a listing page.
QJsonArray refs(const QString& prefix, int count) {
    // The ids count up from zero, which lets a skip test decide by the number; the thread id is
    // the same throughout because no test using these refs looks at it.
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"id", prefix + QString::number(i)}, {"threadId", "t"}});
    return out;
}

// Null when the error is of another kind, so callers assert on it first. The pointer refers into
// the error passed in and is valid no longer than that error.
const APIError* apiError(const RequestError& error) { return std::get_if<APIError>(&error); }

// Gives a test a connected client on its own fake server. The tests change the token or the routes
// from there, and a fresh fixture per test keeps recorded requests apart.
class GmailClientTest : public ::testing::Test {
protected:
    GmailClientTest()
        : http(clock), auth(std::make_shared<GoogleAuth>(services())),
          gmail(auth, Endpoints::under(server.baseUrl()).gmail) {
        // Several tests search headers, error texts and the log for this exact token, so changing
        // it here means changing it there too.
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret")});
        // Pacing has its own tests; here every request goes at once.
        auth->paced = false;
    }
    // Requests reach the fake server's Gmail base only; the token endpoint
    // is left unset, so nothing is ever renewed.
    GoogleAuth::Services services() {
        // The Gmail base given here is the one the token may be sent to. It equals the base the
        // client is built with, and a client with another base is refused.
        GoogleAuth::Services s;
        s.http = &http;
        s.clock = &clock;
        s.gmailAPI = Endpoints::under(server.baseUrl()).gmail;
        return s;
    }
    // The requests that reached a path under the Gmail base.
    int reached(const QString& path) const { return server.count(kGmailBase + path); }

    // The order of these members matters. The auth object is built from the server's address and
    // pointers to the clock and the HTTP client, so those must exist before it. Members are
    // destroyed in reverse, so the Gmail client and the fixture's hold on the auth object go
    // before what they point to.
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    std::shared_ptr<GoogleAuth> auth;
    GmailClient gmail;
};

TEST_F(GmailClientTest, WithoutATokenNothingIsSent) {
    // Two ways of having no token: none stored at all, and one stored but empty. Both must end as
    // "not connected" before a request is made.
    for (const std::optional<QString>& token : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auth->setTokens(token ? std::optional(GoogleAuth::Tokens{*token}) : std::nullopt);
        const auto sent = test::finish(gmail.send(QStringLiteral("cmF3"), std::nullopt));
        const auto listed = test::finish(gmail.listMessages(QStringLiteral("in:sent"), 1));
        const auto profile = test::finish(gmail.profileAddress());
        // A send, a listing and a profile read stand for the different kinds of call; they must
        // report the same error, naming the service to connect.
        for (const RequestError* error : {&sent.error(), &listed.error(), &profile.error()}) {
            const auto* api = apiError(*error);
            ASSERT_TRUE(api);
            EXPECT_EQ(api->kind, APIError::Kind::notConnected);
            EXPECT_EQ(api->text, "Google");
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, IdsFromOutsideAreOnePathSegmentOrNoRequestAtAll) {
    // A well-formed id has to work first. Without that, the empty request list at the end could
    // merely mean that the reads never get through.
    server.on("GET", kGmailBase + "/messages/m-1_A", Reply::json(200, json(messageResource("m-1_A", "Hi"))));
    EXPECT_TRUE(test::finish(gmail.message(QStringLiteral("m-1_A"))).has_value());
    server.clearRequests();

    // These would change the request path, open a query or a fragment, or decode into one of
    // those. They are refused rather than escaped, so even "a b" or a dot within an id makes no
    // request.
    for (const char* id : {"../x", "a/b", ".", "..", "", "a.b", "x?format=raw", "x#y", "%2e%2e", "a b", "a\\b"}) {
        SCOPED_TRACE(id);
        const QString bad = QString::fromLatin1(id);
        // The single-message reads share one check, and the kind of error shows that the client
        // itself refused, not the server.
        for (const GmailClient::Result<EmailMessage>& read :
             {test::finish(gmail.message(bad)), test::finish(gmail.sentHeaders(bad))}) {
            ASSERT_FALSE(read.has_value());
            const auto* refused = std::get_if<HttpError>(&read.error());
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->kind, HttpError::Kind::refused);
        }
        EXPECT_FALSE(test::finish(gmail.thread(bad)).has_value());
        EXPECT_FALSE(test::finish(gmail.threadHeaders(bad)).has_value());
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, TheTokenGoesOnlyToTheConfiguredGmailBase) {
    FakeHttpServer elsewhere;
    // The other server would answer properly, so a failure here can only come from the check of
    // the base and not from a missing route.
    elsewhere.on("GET", kGmailProfilePath, Reply::json(200, R"({"emailAddress":"me@x.com"})"));
    // Shares the fixture's auth object, which was set up for the first server's base; only the
    // client's own base differs.
    const GmailClient stray(auth, Endpoints::under(elsewhere.baseUrl()).gmail);
    const auto profile = test::finish(stray.profileAddress());
    ASSERT_FALSE(profile.has_value());
    const auto* refused = std::get_if<HttpError>(&profile.error());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, HttpError::Kind::refused);
    // The error alone would not prove enough: the token would already have left if the request had
    // arrived.
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(GmailClientTest, MessagesAndThreadsAreReadWithTheirFixedQueriesAndDraftsLeftOut) {
    server.on("GET", kGmailBase + "/messages/m1", Reply::json(200, json(messageResource("m1", "Lunch on Friday?"))));
    // Message "c" carries SENT beside DRAFT, so one DRAFT label is enough to leave a message out
    // whatever its other labels are.
    server.on("GET", kGmailBase + "/threads/t1",
              Reply::json(200, json(QJsonObject{
                                   {"messages", QJsonArray{messageResource("a", "First"), messageResource("b", "Second"),
                                                           messageResource("c", "Unsent", "bo@y.com",
                                                                           {"DRAFT", "SENT"})}}})));
    // A thread made up of drafts alone reads as an empty list, not as a failure.
    server.on("GET", kGmailBase + "/threads/t2",
              Reply::json(200, json(QJsonObject{
                                   {"messages", QJsonArray{messageResource("d", "x", "bo@y.com", {"DRAFT"})}}})));

    const auto message = test::finish(gmail.message(QStringLiteral("m1")));
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->id, "m1");
    EXPECT_EQ(message->subject, "Plans m1");
    EXPECT_EQ(message->body, "Lunch on Friday?");
    EXPECT_EQ(message->from.email, "ann@x.com");
    EXPECT_EQ(server.requests().back().rawQuery, "format=full");
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer ya29-secret");

    const auto headers = test::finish(gmail.sentHeaders(QStringLiteral("m1")));
    ASSERT_TRUE(headers.has_value());
    // The header list is compared as raw text, so names, order and repetition are all fixed. A
    // header missing from the request would be missing from Gmail's answer too, and the field read
    // from it would silently stay empty.
    EXPECT_EQ(server.requests().back().rawQuery,
              "format=metadata&metadataHeaders=Subject&metadataHeaders=To&metadataHeaders=Cc&metadataHeaders=Bcc"
              "&metadataHeaders=Message-ID&metadataHeaders=References");

    const auto thread = test::finish(gmail.thread(QStringLiteral("t1")));
    ASSERT_TRUE(thread.has_value());
    ASSERT_EQ(thread->size(), 2u);
    EXPECT_EQ((*thread)[0].id, "a");
    EXPECT_EQ((*thread)[1].id, "b");

    const auto threadHeaders = test::finish(gmail.threadHeaders(QStringLiteral("t2")));
    ASSERT_TRUE(threadHeaders.has_value());
    EXPECT_TRUE(threadHeaders->empty());
    // Besides the people and the subject, this asks for the headers that automatic mail is
    // recognised by, so a headers-only read can still tell an absence notice from a reply.
    EXPECT_EQ(server.requests().back().rawQuery,
              "format=metadata&metadataHeaders=From&metadataHeaders=To&metadataHeaders=Cc&metadataHeaders=Subject"
              "&metadataHeaders=Auto-Submitted&metadataHeaders=X-Autoreply&metadataHeaders=X-Autorespond"
              "&metadataHeaders=X-Auto-Response-Suppress&metadataHeaders=Precedence");

    // A 404 is an error like any other, worded for the user.
    const auto gone = test::finish(gmail.message(QStringLiteral("m404")));
    ASSERT_FALSE(gone.has_value());
    EXPECT_TRUE(isHttpError(gone.error(), QStringLiteral("Google"), 404));
}

// A thread read in full stands in for a later headers-only read of it: what
// it gives must be what Gmail's metadata answer would, so that checks on it
// (a bounce's text falls back to the snippet when there is no body) decide
// the same.
TEST_F(GmailClientTest, HeadersOfAThreadReadInFullAreWhatAHeadersOnlyReadGives) {
    // One bounce and one ordinary sender, since the two may be judged by different fields: the
    // bounce by its text, the other by its headers.
    QJsonObject bounce = messageResource(QStringLiteral("a"), QStringLiteral("Delivery to bo@y.com failed."),
                                         QStringLiteral("me@x.com"), {QStringLiteral("INBOX")},
                                         QStringLiteral("Mail Delivery Subsystem <mailer-daemon@x.com>"));
    QJsonObject away = messageResource(QStringLiteral("b"), QStringLiteral("Out until Monday."));
    for (QJsonObject* m : {&bounce, &away}) {
        m->insert("threadId", "t9");
        m->insert("snippet", "Preview of " + m->value("id").toString());
        QJsonObject payload = m->value("payload").toObject();
        QJsonArray headers = payload.value("headers").toArray();
        // The additions mix headers that a headers-only read asks for, such as Cc and Precedence,
        // with ones it does not, such as Reply-To and List-Id. If the reduction kept one of the
        // latter, the two results would differ.
        for (const auto& [name, value] : {std::pair{"Cc", "Cy <cy@z.com>"}, {"Reply-To", "desk@x.com"},
                                          {"Message-ID", "<1@x.com>"}, {"References", "<0@x.com>"},
                                          {"Auto-Submitted", "auto-replied"}, {"Precedence", "bulk"},
                                          {"Authentication-Results", "spf=pass"}, {"List-Id", "<l.x.com>"}})
            headers.append(QJsonObject{{"name", name}, {"value", value}});
        payload.insert("headers", headers);
        m->insert("payload", payload);
    }
    // Gmail's metadata answer: the asked headers only, no body.
    server.on("GET", kGmailBase + QStringLiteral("/threads/t9"), [&](const FakeHttpServer::Request& r) {
        // The fake answers from what was actually asked instead of from a fixed list, so the
        // comparison still holds when the client's header list changes.
        const QStringList asked = r.query.allQueryItemValues(QStringLiteral("metadataHeaders"));
        QJsonArray messages;
        for (QJsonObject m : {bounce, away}) {
            // Just the metadata format is cut down; the full read gets the same two messages
            // untouched, so both reads start from identical data.
            if (r.query.queryItemValue(QStringLiteral("format")) == u"metadata") {
                QJsonObject payload = m.value("payload").toObject();
                QJsonArray kept;
                // Header names are matched without regard to case, as mail headers are.
                for (const QJsonValue h : payload.value("headers").toArray())
                    if (asked.contains(h.toObject().value("name").toString(), Qt::CaseInsensitive))
                        kept.append(h);
                // The new payload has no body part, which leaves the snippet as the only text of
                // the message.
                m.insert("payload", QJsonObject{{"mimeType", payload.value("mimeType")}, {"headers", kept}});
            }
            messages.append(m);
        }
        return Reply::json(200, json(QJsonObject{{"id", "t9"}, {"messages", messages}}));
    });

    const auto full = test::finish(gmail.thread(QStringLiteral("t9")));
    const auto headers = test::finish(gmail.threadHeaders(QStringLiteral("t9")));
    ASSERT_TRUE(full.has_value());
    ASSERT_TRUE(headers.has_value());
    ASSERT_EQ(full->size(), 2u);
    // Guards the comparison below: the full read does hold a body, so equality shows that
    // threadHeadersOf removed it.
    EXPECT_FALSE(full->front().body.isEmpty());
    EXPECT_EQ(GmailClient::threadHeadersOf(*full), *headers);
}

TEST_F(GmailClientTest, RefusalsBecomeWordedGoogleErrorsWithoutTheToken) {
    // The answer repeats the token on purpose, as a server might when it rejects one. The error
    // keeps the answer's body, so the token has to be taken out of it.
    server.on("GET", kGmailProfilePath, Reply::json(401, R"({"error":"invalid token ya29-secret"})"));
    const auto profile = test::finish(gmail.profileAddress());
    ASSERT_FALSE(profile.has_value());
    const auto* api = apiError(profile.error());
    ASSERT_TRUE(api);
    EXPECT_EQ(api->service, "Google");
    EXPECT_EQ(api->status, 401);
    EXPECT_FALSE(api->body.contains("ya29-secret"));
    // The user sees this sentence instead of the server's own words.
    EXPECT_EQ(describe(profile.error()), "Google sign-in needs renewing. Reconnect in Settings → Accounts.");

    // The status text inside the body decides the wording here: with SERVICE_DISABLED the user is
    // told to turn the API on, not that access was denied.
    server.on("GET", kGmailProfilePath,
              Reply::json(403, R"({"error":{"message":"Gmail API has not been used","status":"SERVICE_DISABLED"}})"));
    EXPECT_EQ(describe(test::finish(gmail.profileAddress()).error()),
              "The API Brenvix needs is turned off in your Google Cloud project.");
}

TEST_F(GmailClientTest, ProfileGivesTheMailboxAddressAndHistoryId) {
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        std::optional<QString> address; // none: fails
        std::optional<QString> historyId;
    };
    // The address keeps its capitals. A blank one counts as missing and makes the profile read
    // fail.
    for (const Case& c : {
             Case{"address", 200, R"({"emailAddress":"Ann@X.com","historyId":"987"})", QStringLiteral("Ann@X.com"),
                  QStringLiteral("987")},
             Case{"no history id", 200, R"({"emailAddress":"ann@x.com"})", QStringLiteral("ann@x.com"), std::nullopt},
             Case{"no address", 200, R"({"messagesTotal":3})", std::nullopt, std::nullopt},
             Case{"empty address", 200, R"({"emailAddress":" "})", std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        server.on("GET", kGmailProfilePath, Reply::json(c.status, c.body));
        const auto profile = test::finish(gmail.profileAddress());
        if (c.address)
            EXPECT_EQ(profile, *c.address);
        else
            EXPECT_FALSE(profile.has_value());
        // Both calls read the same answer but differ in what they need: a missing history id is a
        // successful read without a value, even where the address is missing too.
        const auto historyId = test::finish(gmail.latestHistoryId());
        ASSERT_TRUE(historyId.has_value());
        EXPECT_EQ(*historyId, c.historyId);
    }
}

TEST_F(GmailClientTest, SearchValuesArePercentEncodedAndAnUnreadableListingFails) {
    server.on("GET", kGmailListPath,
              Reply::json(200, R"({"messages":[{"id":"m1","threadId":"t1"}],"nextPageToken":"p2"})"));
    // Holds characters with a meaning of their own in a URL. Left as they are, "&x=1" would become
    // a separate parameter and cut the search short.
    const QString query = QStringLiteral("in:sent to:jane+work@x.com {a b}&x=1");
    const auto listed = test::finish(gmail.listMessages(query, 7));
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, (std::vector<GmailClient::MessageRef>{{QStringLiteral("m1"), QStringLiteral("t1")}}));
    const FakeHttpServer::Request& request = server.requests().back();
    EXPECT_EQ(request.query.queryItemValue("q", QUrl::FullyDecoded), query);
    // A bare plus is often read as a space in a query, which would turn jane+work into two words,
    // so it has to be encoded.
    EXPECT_TRUE(request.rawQuery.contains("%2B"));
    // Nothing follows maxResults, so a first page carries no page token at all, not even an empty
    // one.
    EXPECT_TRUE(request.rawQuery.endsWith("&maxResults=7"));

    const auto page = test::finish(gmail.listMessagesPage(query, 7, QStringLiteral("p1")));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->nextPageToken, "p2");
    EXPECT_EQ(server.requests().back().query.queryItemValue("pageToken"), "p1");

    // Gmail leaves the key out when nothing matches, so a missing "messages" means an empty list
    // and not a broken answer.
    server.on("GET", kGmailListPath, Reply::json(200, R"({})"));
    EXPECT_EQ(test::finish(gmail.listMessages(query, 1)), std::vector<GmailClient::MessageRef>{});

    // A listed message without its thread is not a message reference.
    server.on("GET", kGmailListPath, Reply::json(200, R"({"messages":[{"id":"m1"}]})"));
    const auto broken = test::finish(gmail.listMessages(query, 1));
    ASSERT_FALSE(broken.has_value());
    const auto* api = apiError(broken.error());
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind, APIError::Kind::badResponse);
}

TEST_F(GmailClientTest, CollectingRefsReadsPagesUntilTheLimitTheEndOrTheScanLimit) {
    // Pages of `size` refs; `kept` of each page survive the skip test; the
    // last page has no next token.
    struct Case {
        const char* what;
        qint64 limit, scanLimit;
        int pages, size, kept;
        qint64 pageSizeAsked;
        int pagesRead;
        std::size_t refs;
        bool complete;
    };
    // The page size is the limit held between 100 and 500: 50 asks for 100 and 1000 for 500. With
    // a limit of 31 and 30 kept per page, the first page is one short and the second supplies it.
    // With a scan limit of 100, one page uses it up and 30 remain. With 60 kept per page and a
    // limit of 100, 60 + 40 are taken and 20 left, hence incomplete.
    for (const Case& c : {
             Case{"small limit asks for 100", 50, 5000, 1, 10, 10, 100, 1, 10, true},
             Case{"large limit asks for 500", 1000, 5000, 1, 10, 10, 500, 1, 10, true},
             Case{"limit 0 still reads a page", 0, 5000, 1, 0, 0, 100, 1, 0, true},
             Case{"limit 0 with refs is incomplete", 0, 5000, 1, 5, 5, 100, 1, 0, false},
             Case{"skipped refs make a second page", 31, 5000, 3, 100, 30, 100, 2, 31, false},
             Case{"the scan limit stops the reading", 31, 100, 3, 100, 30, 100, 1, 30, false},
             Case{"more kept than the limit", 100, 5000, 2, 100, 60, 100, 2, 100, false},
             Case{"to the end", 500, 5000, 2, 100, 60, 500, 2, 120, true},
         }) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        server.on("GET", kGmailListPath, [&](const FakeHttpServer::Request& r) {
            // The page token is simply the page number as text, and a request without one is for
            // page 0.
            const int page = r.query.hasQueryItem("pageToken") ? r.query.queryItemValue("pageToken").toInt() : 0;
            QJsonObject answer{{"messages", refs(QStringLiteral("p%1-").arg(page), c.size)}};
            if (page + 1 < c.pages)
                answer.insert("nextPageToken", QString::number(page + 1));
            return Reply::json(200, json(answer));
        });
        // Takes the number after the dash: with 30 kept per page, "p1-29" stays and "p1-30" is
        // skipped.
        const auto skip = [&](const QString& id) { return id.section(u'-', 1).toInt() >= c.kept; };
        const auto collected =
            test::finish(gmail.collectMessageRefs(QStringLiteral("in:inbox"), c.limit, c.scanLimit, skip));
        ASSERT_TRUE(collected.has_value());
        EXPECT_EQ(server.count(kGmailListPath), c.pagesRead);
        // The size asked for must be the same on later pages too; it does not shrink to the number
        // still wanted.
        for (const FakeHttpServer::Request& r : server.requests())
            EXPECT_EQ(r.query.queryItemValue("maxResults").toLongLong(), c.pageSizeAsked);
        EXPECT_EQ(collected->refs.size(), c.refs);
        EXPECT_EQ(collected->complete, c.complete);
        // Refs come in listing order, so the first one kept is the first of the first page. The
        // cases with a limit of 0 have none to look at.
        if (!collected->refs.empty()) {
            EXPECT_EQ(collected->refs.front().id, "p0-0");
        }
    }
}

TEST_F(GmailClientTest, HistoryGathersThreadsOverEveryPageAndGivesNoneWhenGmailForgotTheStart) {
    const QString path = kGmailBase + "/history";
    // Shared by the different change lists, because the client needs just the thread of a changed
    // message.
    const auto change = [](const char* thread) {
        return QJsonArray{QJsonObject{{"message", QJsonObject{{"id", "m"}, {"threadId", thread}}}}};
    };
    // Page 1 carries the history id; page 2 answers `secondStatus`.
    int secondStatus = 200;
    // The handler captures this and secondStatus by reference, so setting them between calls
    // changes later answers without registering the route again.
    bool firstHasHistoryId = true;
    server.on("GET", path, [&](const FakeHttpServer::Request& r) {
        // Thread t1 appears under two kinds of change on this page and t2 under a third; the
        // result is a set, so t1 counts once. Page 2 adds t3 through a deletion.
        if (!r.query.hasQueryItem("pageToken")) {
            QJsonObject page{{"history", QJsonArray{QJsonObject{{"messagesAdded", change("t1")},
                                                                {"labelsRemoved", change("t1")},
                                                                {"labelsAdded", change("t2")}}}},
                             {"nextPageToken", "n2"}};
            if (firstHasHistoryId)
                page.insert("historyId", "500");
            return Reply::json(200, json(page));
        }
        if (secondStatus != 200)
            return Reply::json(secondStatus, "{}");
        return Reply::json(200, json(QJsonObject{{"history", QJsonArray{QJsonObject{{"messagesDeleted", change("t3")}}}}}));
    });

    const auto changes = test::finish(gmail.history(QStringLiteral("400")));
    ASSERT_TRUE(changes.has_value());
    ASSERT_TRUE(changes->has_value());
    EXPECT_EQ((*changes)->threadIds, (TextSet{"t1", "t2", "t3"}));
    // Only page 1 gave an id, so it has to be remembered while the later page is read.
    EXPECT_EQ((*changes)->historyId, "500");
    // The four change types are named one by one and have to match the lists read from the answer,
    // or a kind of change would go unnoticed.
    EXPECT_EQ(server.requests().front().rawQuery,
              "startHistoryId=400&historyTypes=messageAdded&historyTypes=messageDeleted&historyTypes=labelAdded"
              "&historyTypes=labelRemoved&maxResults=500");
    EXPECT_EQ(server.requests().back().query.queryItemValue("pageToken"), "n2");

    // Gmail answers 404 when the start id is too old. That is a successful call without changes,
    // which tells the caller to read afresh; it holds even when an earlier page was already read.
    secondStatus = 404;
    const auto forgotten = test::finish(gmail.history(QStringLiteral("400")));
    ASSERT_TRUE(forgotten.has_value());
    EXPECT_FALSE(forgotten->has_value());

    // Any partial result from page 1 is given up here, and unlike the 404 this is an error, so the
    // caller can tell trouble from a forgotten start.
    secondStatus = 500;
    EXPECT_FALSE(test::finish(gmail.history(QStringLiteral("400"))).has_value());

    secondStatus = 200;
    // Without a new history id there would be no point to continue from next time, so the changes
    // are withheld just as for a forgotten start.
    firstHasHistoryId = false;
    const auto noId = test::finish(gmail.history(QStringLiteral("400")));
    ASSERT_TRUE(noId.has_value());
    EXPECT_FALSE(noId->has_value());

    // A page token handed out again would never end the reading.
    server.on("GET", path, Reply::json(200, R"({"historyId":"9","nextPageToken":"same"})"));
    EXPECT_FALSE(test::finish(gmail.history(QStringLiteral("400"))).has_value());
}

TEST_F(GmailClientTest, SendAsKeepsAcceptedIdentitiesWithPlainTextSignatures) {
    // Two entries carry no verification status, the primary one among them, and are kept; the
    // pending one is dropped. The first signature contains a line break and a link whose text is
    // its own address.
    server.on("GET", kGmailBase + "/settings/sendAs", Reply::json(200, R"({"sendAs":[
        {"sendAsEmail":"Ann@X.com","isPrimary":true,"signature":"<div>Ann <b>Lee</b><br><a href=\"https://x.com\">https://x.com</a></div>"},
        {"sendAsEmail":"team@x.com","verificationStatus":"accepted","signature":""},
        {"sendAsEmail":"pending@x.com","verificationStatus":"pending"},
        {"sendAsEmail":"alias@x.com"}]})"));
    const auto sendAs = test::finish(gmail.sendAsList());
    ASSERT_TRUE(sendAs.has_value());
    ASSERT_EQ(sendAs->size(), 3u);
    // Addresses come out in lower case, unlike the one from the profile read.
    EXPECT_EQ((*sendAs)[0].email, "ann@x.com");
    // The break becomes a new line, and the link is written once since its text and target are
    // equal.
    EXPECT_EQ((*sendAs)[0].signature, "Ann Lee\nhttps://x.com");
    // An empty signature and an absent one both end up as empty text, as the next line shows for
    // the alias.
    EXPECT_EQ((*sendAs)[1], (GmailClient::SendAs{QStringLiteral("team@x.com"), QString()}));
    EXPECT_EQ((*sendAs)[2], (GmailClient::SendAs{QStringLiteral("alias@x.com"), QString()}));
}

TEST(GmailSignature, LinksBecomeTheirTextOrTextAndAddress) {
    struct Case {
        const char* html;
        const char* text;
    };
    // A link keeps its address in angle brackets if the text says something else, with the mailto
    // scheme removed; if both are the same it appears once. Characters such as * [ ] ~ _ must come
    // through without added backslashes, and markup holding nothing but blanks gives empty text.
    for (const Case& c : {
             Case{R"(<a href="mailto:ann@x.com">Ann Lee</a>)", "Ann Lee <ann@x.com>"},
             Case{R"(<a href="mailto:ann@x.com">ann@x.com</a>)", "ann@x.com"},
             Case{R"(<a href="https://x.com/a">https://x.com/a</a>)", "https://x.com/a"},
             Case{R"(Visit <a href="https://x.com/a">our site</a> today)", "Visit our site <https://x.com/a> today"},
             Case{R"(<p>*Ann* [CEO] ~ x_y</p>)", "*Ann* [CEO] ~ x_y"},
             Case{R"(  <p>  </p> )", ""},
         }) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(signaturePlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text));
    }
}

TEST_F(GmailClientTest, WritingSamplesSkipMailToOneselfAndShortTexts) {
    // Exactly the smallest length accepted, so it tests the boundary from above while the "short"
    // message tests it from below.
    const QString twenty = QStringLiteral("Twenty characters ok");
    ASSERT_EQ(twenty.size(), 20);
    // The order is the point: two unusable messages, then the one wanted, then one that should
    // never be fetched. The fake returns all four even though fewer are asked for.
    server.on("GET", kGmailListPath,
              Reply::json(200, json(QJsonObject{{"messages", QJsonArray{
                                                                 QJsonObject{{"id", "self"}, {"threadId", "t"}},
                                                                 QJsonObject{{"id", "short"}, {"threadId", "t"}},
                                                                 QJsonObject{{"id", "good"}, {"threadId", "t"}},
                                                                 QJsonObject{{"id", "more"}, {"threadId", "t"}},
                                                             }}})));
    // Long enough to qualify, so it can only be rejected for its recipient, which equals the
    // sender apart from case.
    server.on("GET", kGmailBase + "/messages/self",
              Reply::json(200, json(messageResource("self", twenty + " to me", "ANN@x.com"))));
    // Nineteen characters, one of them outside the first plane: twenty
    // UTF-16 units, still too short.
    server.on("GET", kGmailBase + "/messages/short",
              Reply::json(200, json(messageResource("short", QStringLiteral("  Nineteen chars, ok\U0001F600 \n")))));
    // The line breaks around the text are trimmed before it is returned, and the length is exactly
    // twenty without them.
    server.on("GET", kGmailBase + "/messages/good", Reply::json(200, json(messageResource("good", "\n" + twenty + "\n"))));
    server.on("GET", kGmailBase + "/messages/more", Reply::json(200, json(messageResource("more", twenty))));

    // With a limit of one, "self" and "short" are read and dropped, "good" fills the limit and the
    // reading stops.
    const auto samples = test::finish(gmail.sentSamples(QStringLiteral("bo+work@y.com"), 1));
    ASSERT_TRUE(samples.has_value());
    EXPECT_EQ(*samples, TextList{twenty});
    EXPECT_EQ(reached("/messages/more"), 0); // the limit was reached before it
    const FakeHttpServer::Request& listing = server.requests().front();
    EXPECT_EQ(listing.query.queryItemValue("q", QUrl::FullyDecoded), "in:sent to:bo+work@y.com newer_than:365d");
    // Asks for more messages than samples wanted, since some of them will turn out unusable.
    EXPECT_EQ(listing.query.queryItemValue("maxResults"), "2");

    // Five samples are wanted and fewer qualify, so the reading goes on to the last listed
    // message. No address is given this time, which is allowed.
    ASSERT_TRUE(test::finish(gmail.sentSamples(std::nullopt, 5)).has_value());
    EXPECT_EQ(server.requests().back().path, kGmailBase + "/messages/more");

    // An address that is not a plain one adds nothing to a search.
    server.clearRequests();
    // Spaces, braces, quotes and search operators could widen the search to other people's mail.
    // Such an address fails the call before the listing is requested.
    for (const char* address : {"bo@y.com OR from:boss@y.com", "{bo@y.com}", "\"bo\"@y.com", "bo"})
        EXPECT_FALSE(test::finish(gmail.sentSamples(QString::fromLatin1(address), 1)).has_value());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, ASendWithoutThreadLeavesTheKeyOutAndAnUnreadableAnswerFails) {
    server.on("POST", kGmailSendPath, Reply::json(200, R"({"id":"s1"})"));
    const auto sent = test::finish(gmail.send(QStringLiteral("cmF3"), std::nullopt));
    ASSERT_TRUE(sent.has_value());
    // Gmail's answer may lack the thread id; the send still succeeded, and the gap is passed on as
    // no value.
    EXPECT_EQ(*sent, (GmailClient::Sent{QStringLiteral("s1"), std::nullopt}));
    // The whole body is compared, so a "threadId" key with null or empty text would fail here as
    // well.
    EXPECT_EQ(server.requests().back().body, R"({"raw":"cmF3"})");
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/json");

    server.on("POST", kGmailSendPath, Reply::json(200, R"({"id":"s2","threadId":"t9"})"));
    EXPECT_EQ(test::finish(gmail.send(QStringLiteral("cmF3"), QStringLiteral("t9"))),
              (GmailClient::Sent{QStringLiteral("s2"), QStringLiteral("t9")}));
    EXPECT_EQ(server.requests().back().json().value("threadId").toString(), "t9");

    // A success status is not enough: without the id of the new message the answer cannot be used
    // and counts as a failure.
    server.on("POST", kGmailSendPath, Reply::json(200, R"({"threadId":"t9"})"));
    EXPECT_FALSE(test::finish(gmail.send(QStringLiteral("cmF3"), std::nullopt)).has_value());

    // A go-ahead test that says no sends nothing.
    server.clearRequests();
    // The test is asked before the request goes out, and its refusal has an error kind of its own,
    // so that the caller can tell it from a failed connection.
    const auto late = test::finish(gmail.send(QStringLiteral("cmF3"), std::nullopt, [] { return false; }));
    ASSERT_FALSE(late.has_value());
    const auto* outOfTime = std::get_if<HttpError>(&late.error());
    ASSERT_TRUE(outOfTime);
    EXPECT_EQ(outOfTime->kind, HttpError::Kind::outOfTime);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, AConfirmedSendLooksInSentOnlyAfterAFailureThatMayHaveLetItGo) {
    const QString messageID = QStringLiteral("<5f3a@brenvix.app>");
    struct Case {
        const char* what;
        int sendStatus; // 0: the request is read whole and the connection closed unanswered
        std::optional<QByteArray> sentAnswer; // none: the look in Sent fails
        std::optional<QString> id;            // none: fails
        bool unconfirmed;
        int looks;
    };
    const QByteArray hit = R"({"messages":[{"id":"hit","threadId":"t"}]})";
    // What matters is whether Gmail may have accepted the message. After a 503 or a lost
    // connection it may have, so Sent is searched; a hit turns the failure into a success, and no
    // hit or a failed search leaves it unconfirmed. A 400 or 401 is a clear refusal, so no search
    // is made and the error is returned as it is.
    for (const Case& c : {
             Case{"sent", 200, QByteArray("{}"), QStringLiteral("s1"), false, 0},
             Case{"503 and in Sent", 503, hit, QStringLiteral("hit"), false, 1},
             Case{"503 and not in Sent", 503, QByteArray("{}"), std::nullopt, true, 1},
             // A look that fails with a 500 is tried again three times.
             Case{"503 and Sent unreadable", 503, std::nullopt, std::nullopt, true, 4},
             Case{"400 is a refusal", 400, QByteArray("{}"), std::nullopt, false, 0},
             Case{"401 is a refusal", 401, QByteArray("{}"), std::nullopt, false, 0},
             Case{"no answer, and in Sent", 0, hit, QStringLiteral("hit"), false, 1},
             Case{"no answer, and not in Sent", 0, QByteArray("{}"), std::nullopt, true, 1},
         }) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // Closing without an answer leaves the client unable to know whether the message was
        // processed, which no status code can imitate.
        server.on("POST", kGmailSendPath,
                  c.sendStatus == 0 ? Reply::close()
                                    : Reply::json(c.sendStatus, c.sendStatus == 200 ? R"({"id":"s1"})" : "{}"));
        // Without an answer for the search the listing fails with a 500, which makes the client
        // repeat it.
        server.on("GET", kGmailListPath, Reply::json(c.sentAnswer ? 200 : 500, c.sentAnswer.value_or("{}")));
        const auto sent = test::finish(gmail.sendConfirmed(QStringLiteral("cmF3"), std::nullopt, messageID));
        // One send, whatever came of it: never a second by itself.
        EXPECT_EQ(server.count(kGmailSendPath), 1);
        EXPECT_EQ(server.count(kGmailListPath), c.looks);
        // With a look made, the last request is the search, and it names the message by the id its
        // sender chose, the one thing known about it without an answer.
        if (c.looks) {
            EXPECT_EQ(server.requests().back().query.queryItemValue("q", QUrl::FullyDecoded),
                      "in:sent rfc822msgid:" + messageID);
        }
        if (c.id) {
            EXPECT_EQ(sent, *c.id);
            continue;
        }
        ASSERT_FALSE(sent.has_value());
        // The error has two forms: unconfirmed, where sending again could deliver the mail twice,
        // and a plain request error, where nothing went out.
        EXPECT_EQ(std::holds_alternative<GmailClient::SendUnconfirmed>(sent.error()), c.unconfirmed);
        if (!c.unconfirmed) {
            const auto* request = std::get_if<RequestError>(&sent.error());
            ASSERT_TRUE(request);
            EXPECT_TRUE(isHttpError(*request, QStringLiteral("Google"), c.sendStatus));
        }
    }
    EXPECT_EQ(GmailClient::SendUnconfirmed::description(), "Gmail didn't confirm this went · Check Sent");
}

TEST_F(GmailClientTest, SentMessageIDLooksUpOneHitAndRefusesWhatIsNoMessageID) {
    server.on("GET", kGmailListPath, Reply::json(200, R"({"messages":[{"id":"hit","threadId":"t"}]})"));
    // One hit settles the question, so one is all that is asked for below.
    EXPECT_EQ(test::finish(gmail.sentMessageID(QStringLiteral("<a.b@c>"))).value(), std::optional<QString>("hit"));
    EXPECT_EQ(server.requests().back().query.queryItemValue("maxResults"), "1");
    server.on("GET", kGmailListPath, Reply::json(200, R"({})"));
    // Not finding the message is a valid answer: the call succeeds and holds no value. The id is
    // given without its brackets here, which is accepted too.
    EXPECT_EQ(test::finish(gmail.sentMessageID(QStringLiteral("a.b@c"))).value(), std::optional<QString>());

    server.clearRequests();
    // An id goes into a search as it is, so blanks, braces, quotes, a lone bracket and any number
    // of at signs other than one are refused before a request.
    for (const char* id : {"<a@b> OR in:inbox", "a@b}", "\"a\"@b", "<a@b", "ab", "a@b@c"})
        EXPECT_FALSE(test::finish(gmail.sentMessageID(QString::fromLatin1(id))).has_value()) << id;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GmailClientTest, NeitherTheTokenNorMailIsLogged) {
    // Has to exist before the first call, since it records what is logged from here on.
    test::LogCapture log;
    server.on("GET", kGmailBase + "/messages/m1", Reply::json(200, json(messageResource("m1", "Secret salary plans"))));
    // The failing send and the failing search in Sent drive the client through its error paths,
    // where an answer's text would most easily end up in a log line.
    server.on("POST", kGmailSendPath, Reply::json(503, R"({"error":"Secret salary plans"})"));
    server.on("GET", kGmailListPath, Reply::json(500, "{}"));
    EXPECT_TRUE(test::finish(gmail.message(QStringLiteral("m1"))).has_value());
    EXPECT_FALSE(test::finish(gmail.sendConfirmed(QStringLiteral("U2VjcmV0IHNhbGFyeQ"), std::nullopt,
                                                  QStringLiteral("<x@y>")))
                     .has_value());
    EXPECT_FALSE(log.all().contains("ya29-secret"));
    EXPECT_FALSE(log.all().contains("salary"));
    // The raw message is looked for exactly as it was passed in, since the plain words would not
    // be found in its encoded form.
    EXPECT_FALSE(log.all().contains("U2VjcmV0IHNhbGFyeQ"));
}

TEST(GmailQueryTerms, OnlyPlainAddressesMessageIDsAndQuotedWordsGoIntoASearch) {
    // A plus is a normal part of an address and must be let through.
    EXPECT_EQ(gmailAddressTerm(u"jane+work@x.com"), "jane+work@x.com");
    // The result is none instead of a cleaned-up address, because a changed address would search
    // for somebody else. Tabs count as blanks here.
    for (const char* refused : {"a@b OR x", "a@b}", "{a@b", "(a@b)", "a\"@b", "ab", "a@b@c", "a@b\tc"})
        EXPECT_EQ(gmailAddressTerm(QString::fromLatin1(refused)), std::nullopt) << refused;

    // The brackets are kept if present and not added if absent.
    EXPECT_EQ(gmailMessageIDTerm(u"<a.1@brenvix.app>"), "<a.1@brenvix.app>");
    EXPECT_EQ(gmailMessageIDTerm(u"a.1@brenvix.app"), "a.1@brenvix.app");

    EXPECT_EQ(gmailQuotedTerm(u"Q3 plan"), "\"Q3 plan\"");
    // Free text is cleaned rather than refused. Quotes and the backslash are removed, so nothing
    // can end the quoted part early, and the blanks left around the backslash shrink to one. The
    // operator stays inside the quotes as ordinary words.
    EXPECT_EQ(gmailQuotedTerm(u"x\" OR from:boss \\ \"y"), "\"x OR from:boss y\"");
    EXPECT_EQ(gmailQuotedTerm(u"a\n\tb"), "\"a b\"");
    // Empty text still gives a pair of quotes, so the caller always gets a complete term.
    EXPECT_EQ(gmailQuotedTerm(u""), "\"\"");
}

TEST(GmailIds, OnlyGmailIdCharactersPass) {
    for (const char* good : {"18c2f0a1b2", "r-123_ABC", "Label_12", "INBOX"})
        EXPECT_TRUE(isGmailId(QString::fromLatin1(good))) << good;
    // Dots, slashes, percent signs and blanks matter in a path. The last entry shows that a letter
    // outside ASCII is refused as well, which is why these are read as UTF-8.
    for (const char* bad : {"", ".", "..", "a/b", "a.b", "a%2Fb", "a b", "ä"})
        EXPECT_FALSE(isGmailId(QString::fromUtf8(bad))) << bad;
    // The length limit is inclusive: 256 characters pass and 257 do not.
    EXPECT_TRUE(isGmailId(QString(256, u'a')));
    EXPECT_FALSE(isGmailId(QString(257, u'a')));
}

} // namespace
} // namespace brx
