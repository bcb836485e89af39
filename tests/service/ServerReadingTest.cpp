// The service's reading of Gmail: the problem sentence of a failed call, the
// inbox status and its line, the differences report, and the rows the
// settings show of it.

#include "service/ServerReading.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "service/ServerReadingRows.h"
#include "service/ServiceProblem.h"

#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"

#include "tests/service/ServiceFake.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/ScopedLocale.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Checks what a user reads about the service's Gmail reading, from HTTP answers down to single
// lines of text. Plain tests hand ready-made errors, inbox records and judgements to the text
// functions. The Served fixture puts canned JSON on a fake server and follows it through decoding
// into a status list or rows, and through the connect call that opens a page. The inbox and row
// calls need a stored session with a renewal record; without one they send nothing and give no
// value. The sentence below is the one expected when no more exact one applies.
const QString kReadingGeneral = QStringLiteral("Couldn't reach Brenvix. Try again in a moment.");

TEST(ServiceProblem, FixedStatusesWinThenTheServicesOwnMessage) {
    struct Row {
        RequestError error;
        QString text;
    };
    // Builds the error of a refused call from a status and a raw body, the two things the sentence
    // is chosen by.
    const auto http = [](int status, const char* body) {
        return RequestError(APIError::http(QStringLiteral("Brenvix"), status, QString::fromUtf8(body)));
    };
    // For 401, 403 and 503 the status decides, whatever the body says. For the other refusals a
    // "message" text is shown exactly as sent, with its blanks and even when empty. A number, an
    // array or a web page holds no such text and gives the general sentence, as do errors without
    // an HTTP status.
    const Row rows[] = {
        {http(401, R"({"message":"ignored"})"), "Sign in to your Brenvix account again, in Settings \u2192 Accounts."},
        {http(403, ""), "Not switched on for this account yet."},
        {http(503, R"({"message":"x"})"), "Not set up on the server yet."},
        {http(404, R"({"message":"  No such mailbox "})"), "  No such mailbox "},
        {http(400, R"({"message":""})"), ""},
        {http(500, "<html>Bad gateway</html>"), kReadingGeneral},
        {http(409, R"({"message":3})"), kReadingGeneral},
        {http(422, R"(["message"])"), kReadingGeneral},
        // Another service's refusal reads the same.
        {RequestError(APIError::http(QStringLiteral("Google"), 404, R"({"message":"gone"})")), "gone"},
        {RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("no url from Brenvix"))), kReadingGeneral},
        {RequestError(HttpError{HttpError::Kind::timedOut, {}}), kReadingGeneral},
    };
    for (const Row& row : rows)
        EXPECT_EQ(service::serviceProblemText(row.error), row.text) << describe(row.error).toStdString();
}

// ---- the inbox status -----------------------------------------------------------

BrenvixServer::ServerInbox inbox(QString mode, std::optional<double> readAgo,
                                 std::optional<BrenvixServer::ServerInbox::Agreement> agreement,
                                 std::optional<QString> problem = std::nullopt) {
    BrenvixServer::ServerInbox i;
    i.address = QStringLiteral("ann@x.com");
    i.mode = std::move(mode);
    // readAgo counts seconds back from 1000000, so a negative value puts the reading in the
    // future.
    if (readAgo)
        i.lastReadAt = ServiceDate{Timestamp{1000000 - *readAgo}};
    i.agreement = agreement;
    i.problem = std::move(problem);
    return i;
}

TEST(ServerInbox, TheLineSaysWhatTheServiceDoesWhenItReadAndHowOftenItAgreed) {
    // Pins the locale so that the expected English phrases don't depend on the settings of the
    // machine running the test.
    test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Must equal the 1000000 that inbox() counts back from, or the ages in the expected lines
    // shift.
    const Timestamp now{1000000};
    using A = BrenvixServer::ServerInbox::Agreement;
    struct Row {
        BrenvixServer::ServerInbox inbox;
        QString line;
    };
    // The total is the sum of the three counts: 40 + 1 + 1 gives "40 of 42", and a sum of 0 has
    // words of its own instead of "0 of 0". The mode is compared exactly, so "Reading" with a
    // capital falls to the comparing text. A reading 600 seconds ahead of now shows as "read now".
    // A problem replaces the whole line, counts included.
    const Row rows[] = {
        {inbox("reading", 120, A{40, 1, 1}),
         "Reading for your list \u00b7 read 2 minutes ago \u00b7 agreed on 40 of 42 cards this week"},
        {inbox("compare", std::nullopt, std::nullopt),
         "Comparing with this computer \u00b7 first read within five minutes"},
        {inbox("Reading", 86400 + 60, A{0, 0, 0}),
         "Comparing with this computer \u00b7 read yesterday \u00b7 no cards to compare yet this week"},
        {inbox("reading", -600, A{0, 3, 0}),
         "Reading for your list \u00b7 read now \u00b7 agreed on 0 of 3 cards this week"},
        {inbox("reading", 60, A{1, 2, 3}, QStringLiteral("Gmail refused the service's grant.")),
         "Gmail refused the service's grant."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.inbox.line(now), row.line);
}

// Stores no session itself: each test does so when it needs one, because the connect test has to
// begin signed out.
struct Served : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    // Takes paths as the client names them, below the base address. A second call for the same
    // method and path replaces the reply, which the loops over bad answers rely on.
    void on(const QByteArray& method, const QString& path, Reply reply) {
        w.server.on(method, QStringLiteral("/brenvix/") + path, std::move(reply));
    }
    int count(const QString& path) const { return w.server.count(QStringLiteral("/brenvix/") + path); }
};

TEST_F(Served, InboxStatusDecodesWholeOrNotAtAll) {
    test::storeServiceSession(w);
    const QString path = QStringLiteral("api/google/connect");
    // The first inbox has a date with a fraction of a second and an agreement of zeros; the second
    // leaves the date out and gives null for the agreement. Both forms must decode.
    on("GET", path, Reply::json(200, R"({"inboxes":[
        {"address":"a@x.com","mode":"reading","lastReadAt":"2025-03-04T09:15:30.25Z",
         "agreement":{"both":0,"onlyServer":0,"onlyMac":0}},
        {"address":"b@x.com","mode":"compare","problem":"Not read yet.","agreement":null}]})"));
    std::optional<std::vector<BrenvixServer::ServerInbox>> inboxes = test::finish(service::serverInboxes(model));
    ASSERT_TRUE(inboxes);
    ASSERT_EQ(inboxes->size(), 2u);
    EXPECT_EQ((*inboxes)[0].address, "a@x.com");
    // Three zeros are still an agreement, unlike the null of the second inbox, which decodes as
    // none.
    EXPECT_EQ((*inboxes)[0].agreement->both, 0);
    // The problem text is the whole line, so the time passed in doesn't matter.
    EXPECT_EQ((*inboxes)[1].line(Timestamp{0}), "Not read yet.");
    EXPECT_FALSE((*inboxes)[1].agreement);
    EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer ACCESS");

    // Any bad part fails the whole answer; an empty list is a list.
    for (const char* body : {R"({"inboxes":[{"address":"a@x.com"}]})",
                             R"({"inboxes":[{"address":"a@x.com","mode":"reading","agreement":{"both":1}}]})",
                             R"({"inboxes":[{"address":"a@x.com","mode":"reading","lastReadAt":"2025-03-04"}]})",
                             R"({"other":[]})", "not json"}) {
        // In turn the bodies lack a mode, two of the three agreement counts, the time in a date,
        // the list itself, and JSON altogether. The status is 200 each time, so only decoding can
        // refuse them.
        on("GET", path, Reply::json(200, body));
        EXPECT_FALSE(test::finish(service::serverInboxes(model))) << body;
    }
    on("GET", path, Reply::json(200, R"({"inboxes":[]})"));
    // A value holding an empty vector, not a missing value: a caller can tell "no inboxes" from
    // "no answer".
    EXPECT_EQ(test::finish(service::serverInboxes(model)), std::vector<BrenvixServer::ServerInbox>{});
    on("GET", path, Reply::json(500, "{}"));
    EXPECT_FALSE(test::finish(service::serverInboxes(model)));
}

// ---- the differences --------------------------------------------------------------

const QByteArray kTwoDays = R"({"days":[
  {"address":"ann@x.com",
   "onlyServer":[{"threadId":"t1","messageId":"m1","server":"card","macRead":true,
                  "mac":{"outcome":"bulk","starred":false},"serverDecision":null}],
   "onlyMac":[{"threadId":"t2","messageId":"m2","mac":"not a judgement",
               "serverDecision":{"outcome":"muted","rule":"newsletters","starred":false}}]},
  {"address":"Ann@x.com","onlyServer":[],
   "onlyMac":[{"threadId":"t3","messageId":"m3","server":"not read"}]}]})";

// The order is m1, m2, m3: days stay as sent, and within a day the onlyServer entries come before
// the onlyMac ones.
TEST_F(Served, TheReportFlattensDayByDayServiceOnlyFirst) {
    test::storeServiceSession(w);
    const QString path = QStringLiteral("api/shadow/report?days=7");
    // The reply is stored under the path alone. The query takes no part in the match and is
    // checked through rawQuery instead.
    on("GET", QStringLiteral("api/shadow/report"), Reply::json(200, kTwoDays));
    const BrenvixServer server = sourcesState(model).brenvixServer;
    // The token is passed in directly, so this tests the request and the decoding without the
    // session lookup that serverDifferenceRows makes.
    BrenvixServer::Result<std::vector<BrenvixServer::ServerDifference>> all =
        test::finish(server.serverDifferences(service::serviceHttp(model), "ACCESS"));
    ASSERT_TRUE(all);
    EXPECT_EQ(w.server.requests().back().rawQuery, "days=7");
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0].messageId, "m1");
    EXPECT_TRUE((*all)[0].onlyServer);
    EXPECT_EQ((*all)[0].mac->outcome, MailJudged::Outcome::bulk);
    EXPECT_FALSE((*all)[0].serverDecision);
    EXPECT_EQ((*all)[1].messageId, "m2");
    EXPECT_FALSE((*all)[1].onlyServer);
    // A judgement that is not one is dropped; the message stays.
    EXPECT_FALSE((*all)[1].mac);
    EXPECT_EQ((*all)[1].serverDecision->rule, "newsletters");
    // The address keeps its capital here; the row test depends on that spelling to tell the
    // mailboxes apart.
    EXPECT_EQ((*all)[2].address, "Ann@x.com");

    for (const char* body : {R"({"days":[{"address":"a","onlyServer":[]}]})",
                             R"({"days":[{"address":"a","onlyServer":[{"threadId":"t"}],"onlyMac":[]}]})", "{}"}) {
        // A day without its onlyMac list, an entry without a messageId or a report without days
        // fails as a whole. Only a bad judgement, as in m2 above, is dropped by itself.
        on("GET", QStringLiteral("api/shadow/report"), Reply::json(200, body));
        EXPECT_FALSE(test::finish(server.serverDifferences(service::serviceHttp(model), "A")))
            << body;
    }
    Q_UNUSED(path);
}

TEST_F(Served, RowsKeepOneMailboxAndAreTitledAfterTheFirstCardOnTheThread) {
    test::storeServiceSession(w);
    on("GET", QStringLiteral("api/shadow/report"), Reply::json(200, kTwoDays));
    Loop first;
    first.id = QStringLiteral("c1");
    first.title = QStringLiteral("Budget for March");
    first.gmail = GmailRef{};
    first.gmail->threadId = QStringLiteral("t1");
    // The copy shares thread t1 with the first card, so both could give the row its title. Since
    // c1 stands first in setLoops, its title is expected.
    Loop second = first;
    second.id = QStringLiteral("c2");
    second.title = QStringLiteral("Second card");
    coreState(model).setLoops({first, second});

    std::optional<std::vector<service::ServerDifferenceRow>> rows =
        test::finish(service::serverDifferenceRows(model, QStringLiteral("ann@x.com")));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u); // the "Ann@x.com" day is another mailbox
    EXPECT_EQ((*rows)[0].title, "Budget for March");
    // The id joins the onlyServer flag to the message id, so one message listed on both sides
    // would still give two different ids.
    EXPECT_EQ((*rows)[0].id(), "true|m1");
    // No card is on thread t2, so the row gets a fixed title rather than an empty one.
    EXPECT_EQ((*rows)[1].title, "A message this computer has no card for");
    // The computer's judgement for m2 was dropped in decoding, so only the server's part follows
    // the opening words.
    EXPECT_EQ((*rows)[1].detail(), "Only this computer made a card \u00b7 server muted (newsletters)");

    ServerReadingRows shown;
    shown.showDifferences(*rows);
    EXPECT_EQ(shown.count(), 2);
    // The list model must show the same text as the row's own detail().
    EXPECT_EQ(shown.data(shown.index(0), ServerReadingRows::DetailRole).toString(),
              (*rows)[0].detail());

    // Without a renewal record the service is not asked.
    w.server.clearRequests();
    saveSecret(model, QString(), Keychain::brenvixRenewal);
    EXPECT_FALSE(test::finish(service::serverDifferenceRows(model, QStringLiteral("ann@x.com"))));
    EXPECT_FALSE(test::finish(service::serverInboxes(model)));
    // The requests were cleared just before the record was emptied, so this covers exactly the two
    // calls above.
    EXPECT_TRUE(w.server.requests().empty());
}

MailJudged judged(MailJudged::Outcome outcome, std::optional<QString> rule = std::nullopt,
                  std::optional<double> score = std::nullopt, std::optional<double> bar = std::nullopt) {
    // Sets only what the caller passes; starred and byRules are left for the caller to change
    // afterwards.
    MailJudged j;
    j.outcome = outcome;
    j.rule = std::move(rule);
    j.needsReply = score;
    j.bar = bar;
    return j;
}

TEST(ServerDifferenceRow, TheDetailNamesWhoMadeTheCardAndBothJudgements) {
    using O = MailJudged::Outcome;
    // 0.123 must come out as "0.12", in place of the outcome's words, with "by rules" and
    // "starred" after it in that order.
    MailJudged starredByRules = judged(O::noReply, std::nullopt, 0.123);
    starredByRules.byRules = true;
    starredByRules.starred = true;
    struct Judgement {
        MailJudged judged;
        QString text;
    };
    // A score takes the place of the outcome's words, and the bar follows it in brackets when
    // there is one. What a rule does depends on the outcome: it is added in brackets for muted,
    // replaces the words for noReply, and isn't shown for bulk.
    const Judgement texts[] = {
        {judged(O::card, std::nullopt, 0.7, 0.6), "0.70 (bar 0.60)"},
        {judged(O::muted, QStringLiteral("newsletters")), "muted (newsletters)"},
        {judged(O::card), "card"},
        {judged(O::noReply), "no reply needed"},
        {judged(O::noReply, QStringLiteral("FYI rule")), "FYI rule"},
        {starredByRules, "0.12, by rules, starred"},
        {judged(O::bulk, QStringLiteral("ignored")), "bulk"},
        {judged(O::answered), "answered"},
        {judged(O::elsewhere), "a card under another address"},
    };
    for (const Judgement& j : texts)
        EXPECT_EQ(differenceText(j.judged), j.text);

    // One record is changed step by step, so each expected text also depends on the fields set
    // further up.
    BrenvixServer::ServerDifference d;
    d.messageId = QStringLiteral("m");
    d.onlyServer = true;
    const auto detail = [](BrenvixServer::ServerDifference d) { return service::ServerDifferenceRow{d, {}}.detail(); };
    EXPECT_EQ(detail(d), "Only the server made a card \u00b7 this computer hasn't read it yet");
    d.macRead = true;
    d.serverDecision = judged(O::card, std::nullopt, 0.9);
    EXPECT_EQ(detail(d), "Only the server made a card \u00b7 this computer read it and left it off \u00b7 server 0.90");
    // macRead is still true from above but no longer shows: what this computer did with the
    // message is told only when the server alone made the card.
    d.onlyServer = false;
    d.serverDecision.reset();
    d.mac = judged(O::card, std::nullopt, 0.7, 0.6);
    // Without a decision from the server, its plain text is used. "not read" becomes a sentence of
    // its own, while another word, such as "filtered" below, is put after "server".
    d.server = QStringLiteral("not read");
    EXPECT_EQ(detail(d), "Only this computer made a card \u00b7 computer 0.70 (bar 0.60) \u00b7 the server hasn't read it yet");
    d.server = QStringLiteral("filtered");
    EXPECT_EQ(detail(d), "Only this computer made a card \u00b7 computer 0.70 (bar 0.60) \u00b7 server filtered");
}

TEST_F(Served, ConnectingOpensTheServicesPageOrSaysWhyNot) {
    std::vector<QUrl> opened;
    // linkHandler() gives access to the handler in use, so the old one is kept here to be put back
    // at the end.
    const LinkHandler desktop = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    const QString path = QStringLiteral("api/google/connect");
    // No session is stored yet and no reply is set up: the sentence comes back without a page
    // being opened.
    EXPECT_EQ(test::finish(service::connectServerReading(model)),
              "Sign in to your Brenvix account first, in Settings \u2192 Accounts.");
    // An older session without a renewal record may still connect.
    test::storeServiceSession(w, QStringLiteral("acc"), false);
    const QByteArray page = "{\"url\":\"" + w.server.url(QStringLiteral("/connect")).toString().toUtf8() + "\"}";
    on("POST", path, Reply::json(200, page));
    // No text means success; every other outcome in this test is a sentence to show.
    EXPECT_EQ(test::finish(service::connectServerReading(model)), std::nullopt);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path(), "/connect");

    struct Row {
        Reply reply;
        QString text;
    };
    // 503 and 403 have wording of their own here, unlike in serviceProblemText, and the message
    // sent with a 404 isn't shown. The last row is a successful answer whose address is no web
    // page, which must end in the general sentence.
    const Row rows[] = {
        {Reply::json(503, "{}"), "Reading on Brenvix's server isn't set up yet."},
        {Reply::json(403, "{}"), "Reading on Brenvix's server isn't on for this account yet."},
        {Reply::json(401, "{}"), "Sign in to your Brenvix account again, in Settings \u2192 Accounts."},
        {Reply::json(404, R"({"message":"x"})"), kReadingGeneral},
        {Reply::json(200, R"x({"url":"javascript:alert(1)"})x"), kReadingGeneral},
    };
    for (const Row& row : rows) {
        on("POST", path, row.reply);
        EXPECT_EQ(test::finish(service::connectServerReading(model)), row.text);
    }
    // Still the one page from the good answer: none of the five rows opened anything.
    EXPECT_EQ(opened.size(), 1u);
    // The test's handler refers to the local vector, so it must not stay in place once the test
    // has returned.
    linkHandler() = desktop;
}

} // namespace
} // namespace brx
