// The Slack connection as the model runs it: the identity check and its
// waits, the lease, the socket and its reports, the one entry of events and
// the dispatch of each event to its handler; and who a direct conversation
// is with.

#include "slack/SlackConnection.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/PeopleBook.h"
#include "service/ServiceSession.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackOwnMessages.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSocketServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::slack_connection {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using namespace slack;

const QString kAuth = QStringLiteral("/slack/api/auth.test");
const QString kOpen = QStringLiteral("/slack/api/apps.connections.open");
const QString kInfo = QStringLiteral("/slack/api/conversations.info");
const QString kLease = QStringLiteral("/brenvix/api/slack/lease");
const QString kUserToken = QStringLiteral("xoxp-connection-5ecret");
const QString kAppToken = QStringLiteral("xapp-connection-5ecret");
const QString kTicket = QStringLiteral("ticket-5ecret");

Reply identityAnswer() { return Reply::json(200, R"({"ok":true,"user_id":"U1","team_id":"T1","url":"https://t1.slack.com/"})"); }
Reply refusal(const QString& word) {
    return Reply::json(200, R"({"ok":false,"error":")" + word.toUtf8() + "\"}");
}

class SlackConnection : public ::testing::Test {
protected:
    SlackConnection() {
        sourcesState(model).setSecrets({{QStringLiteral("slack_user_token"), kUserToken},
                                        {QStringLiteral("slack_app_token"), kAppToken}});
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sockets.onConnection = [this] {
            if (greet)
                sockets.send(R"({"type":"hello","num_connections":1})");
        };
    }
    ~SlackConnection() override {
        stop.cancel();
        if (started) {
            EXPECT_TRUE(test::spinUntil([&] { return running.isReady(); }, 2000))
                << "the connection never ended on cancel";
        }
        for (const std::string& line : log.lines)
            for (const QString& secret : {kUserToken, kAppToken, kTicket})
                EXPECT_EQ(line.find(secret.toStdString()), std::string::npos) << line;
    }

    void start(bool alreadyLeased = false) {
        stop = CancelToken();
        started = true;
        running = runSlackConnection(model, kUserToken, kAppToken, alreadyLeased, stop);
    }
    bool ended() { return !started || test::spinUntil([&] { return running.isReady(); }); }
    int count(const QString& path) const { return w.server.count(path); }
    void advance(double seconds) {
        w.world.clock.advance(seconds);
        test::setNow(model, w.world.clock.now());
    }
    void signInToService() {
        const BrenvixSession::Renewal renewal{QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"),
                                              {}};
        service::saveBrenvixRenewal(model, renewal);
        saveSecret(model, QStringLiteral("session"), QStringLiteral("brenvix_session"));
    }
    // Slack's socket address, its "Date" `behind` seconds behind this
    // computer's clock.
    void serveSocket(double behind = 0) {
        const QDateTime slackTime = QDateTime::fromSecsSinceEpoch(
            qint64(w.world.clock.now().unixSeconds() - behind), QTimeZone::utc());
        Reply r = Reply::json(200, R"({"ok":true,"url":")" +
                                       sockets.url(QStringLiteral("/link/?ticket=") + kTicket).toEncoded() + "\"}");
        r.headers.append({"Date", QLocale::c().toString(slackTime, "ddd, dd MMM yyyy hh:mm:ss 'GMT'").toUtf8()});
        w.server.on("POST", kOpen, r);
    }
    std::optional<QString> problem() const { return listState(model).lastError(); }

    test::LogCapture log;
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    test::FakeSocketServer sockets;
    bool greet = true;
    CancelToken stop;
    bool started = false;
    QCoro::Task<> running;
};

// A token Slack refuses ends the task after one attempt; the tokens stay.
TEST_F(SlackConnection, ARefusedTokenEndsTheConnectionAfterOneAttempt) {
    for (const QString word : {"invalid_auth", "not_authed", "token_revoked", "token_expired", "account_inactive",
                               "not_allowed_token_type"}) {
        SCOPED_TRACE(word.toStdString());
        w.server.clearRequests();
        w.server.on("GET", kAuth, refusal(word));
        start();
        ASSERT_TRUE(ended());
        const QString why = describe(APIError::http(QStringLiteral("Slack"), 200, word));
        EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Couldn't connect: ") + why);
        EXPECT_EQ(problem(), QStringLiteral("Slack: ") + why);
        advance(600);
        EXPECT_EQ(count(kAuth), 1);
        EXPECT_EQ(secret(model, QStringLiteral("slack_user_token")), kUserToken);
        EXPECT_EQ(secret(model, QStringLiteral("slack_app_token")), kAppToken);
        EXPECT_FALSE(sourcesState(model).slackIdentity);
    }
}

// Any other failure (here Slack stalling past the time-out, then a closed
// connection) tries again after 5, 10, 20 … seconds, at most 300.
TEST_F(SlackConnection, OtherFailuresTryAgainAfterLongerAndLongerWaits) {
    w.server.on("GET", kAuth, Reply::hang());
    start();
    ASSERT_TRUE(test::spinUntil([&] { return count(kAuth) == 1; }));
    advance(30);
    ASSERT_TRUE(test::spinUntil([&] { return problem().has_value(); }));
    EXPECT_TRUE(sourcesState(model).slackStatus().startsWith(QStringLiteral("Couldn't connect: ")));
    w.server.on("GET", kAuth, Reply::json(500, R"({"ok":false,"error":"internal_error"})"));
    int attempts = 1;
    for (const double wait : {5, 10, 20, 40, 80, 160, 300, 300}) {
        SCOPED_TRACE(wait);
        listState(model).setLastError(std::nullopt);
        advance(wait - 1);
        // A reconnect before its time would be on the wire by now.
        test::spinUntil([] { return false; }, 30);
        EXPECT_EQ(count(kAuth), attempts);
        advance(1);
        ASSERT_TRUE(test::spinUntil([&] { return count(kAuth) == attempts + 1; }));
        ++attempts;
        // Each failed attempt is reported again.
        ASSERT_TRUE(test::spinUntil([&] { return problem().has_value(); }));
        EXPECT_TRUE(problem()->startsWith(QStringLiteral("Slack: ")));
    }
    // Stopped while it waits: no status, no report.
    sourcesState(model).setSlackStatus(QStringLiteral("Connecting\u2026"));
    listState(model).setLastError(std::nullopt);
    stop.cancel();
    ASSERT_TRUE(ended());
    EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Connecting\u2026"));
    EXPECT_FALSE(problem());

    // Stopped while Slack is being asked: the same.
    w.server.on("GET", kAuth, Reply::hang());
    start();
    ASSERT_TRUE(test::spinUntil([&] { return count(kAuth) == attempts + 1; }));
    stop.cancel();
    ASSERT_TRUE(ended());
    EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Connecting\u2026"));
    EXPECT_FALSE(problem());
}

TEST_F(SlackConnection, TheLeaseDecidesWhetherTheSocketOpens) {
    struct Row {
        const char* name;
        bool service;
        bool alreadyLeased;
        const char* lease;
        bool socket;
        const char* status;
    } const rows[] = {
        {"no service: every computer runs it", false, false, nullptr, true, "Connected"},
        {"held by a named computer", true, false, R"({"mine":false,"holder":"Work Mac"})", false,
         "Connected on Work Mac"},
        {"held by an unnamed one", true, false, R"({"mine":false})", false, "Connected on another computer"},
        {"mine", true, false, R"({"mine":true})", true, "Connected"},
        {"already leased: not asked again", true, true, R"({"mine":false})", true, "Connected"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stop.cancel();
        ASSERT_TRUE(ended());
        w.server.clearRequests();
        sourcesState(model).slackHolding = false;
        sourcesState(model).slackIdentity.reset();
        sourcesState(model).slackHeard.clear();
        sourcesState(model).slackLeaseCheckedAt.reset();
        sourcesState(model).setSlackStatus(QStringLiteral("Connecting\u2026"));
        if (row.service)
            signInToService();
        w.server.on("GET", kAuth, identityAnswer());
        if (row.lease)
            w.server.on("POST", kLease, Reply::json(200, row.lease));
        serveSocket();
        start(row.alreadyLeased);
        if (row.socket) {
            ASSERT_TRUE(test::spinUntil(
                [&] { return sourcesState(model).slackStatus() == QLatin1String(row.status); }));
            EXPECT_TRUE(sourcesState(model).slackHolding);
        } else {
            ASSERT_TRUE(ended());
            EXPECT_EQ(sourcesState(model).slackStatus(), QLatin1String(row.status));
            EXPECT_FALSE(sourcesState(model).slackHolding);
            EXPECT_EQ(sourcesState(model).slackHeard.at("T1"), coreState(model).exactNow);
        }
        EXPECT_EQ(count(kOpen), row.socket ? 1 : 0);
        EXPECT_EQ(count(kLease), row.service && !row.alreadyLeased ? 1 : 0);
        EXPECT_EQ(sourcesState(model).slackIdentity, (SlackIdentity{"U1", "T1", "https://t1.slack.com/"}));
        EXPECT_EQ(coreState(model).prefs().slackWorkspace, QStringLiteral("T1:U1"));
    }
}

// The socket's four reports reach the model: the connection, a message
// (taken once), the clock and a lost connection.
TEST_F(SlackConnection, TheSocketReportsToTheModel) {
    w.server.on("GET", kAuth, identityAnswer());
    serveSocket(120);
    // Heard 80 s before Slack's now: too short a gap for a catch-up.
    sourcesState(model).slackHeard["T1"] = coreState(model).exactNow - 200;
    start();
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(model).slackStatus() == u"Connected"; }));
    EXPECT_EQ(sourcesState(model).slackMacAhead, 120.0);
    EXPECT_EQ(sourcesState(model).slackHeard.at("T1"), coreState(model).exactNow - 120);
    advance(10);
    const QByteArray message =
        R"({"type":"events_api","envelope_id":"E1","payload":{"event":{"type":"message","channel":"D1",)"
        R"("channel_type":"im","user":"U2","text":"hi","ts":"1712000000.000100"}}})";
    sockets.send(message);
    ASSERT_TRUE(
        test::spinUntil([&] { return sourcesState(model).slackSeen.contains("D1:1712000000.000100"); }));
    // Each acknowledged envelope moves the mark up to which Slack was heard.
    EXPECT_EQ(sourcesState(model).slackHeard.at("T1"), coreState(model).exactNow - 120);

    greet = false;
    sockets.drop();
    ASSERT_TRUE(
        test::spinUntil([&] { return sourcesState(model).slackStatus().startsWith(u"Reconnecting ("); }));
    EXPECT_EQ(sourcesState(model).slackStatus(),
              QStringLiteral("Reconnecting (The connection to Slack was lost.)"));
    EXPECT_EQ(sourcesState(model).slackSocketFailures, 1);
    greet = true;
    advance(1);
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(model).slackStatus() == u"Connected"; }));
    EXPECT_EQ(sourcesState(model).slackSocketFailures, 0);
}

TEST_F(SlackConnection, TheThirdLossInARowIsReportedOnce) {
    const QString third = QStringLiteral("Slack: can't stay connected (lost 3). Brenvix keeps trying.");
    const struct {
        std::optional<QString> reason;
        std::optional<QString> reported;
    } steps[] = {
        {QStringLiteral("lost 1"), std::nullopt}, {QStringLiteral("lost 2"), std::nullopt},
        {QStringLiteral("lost 3"), third},        {QStringLiteral("lost 4"), std::nullopt},
        {std::nullopt, std::nullopt},             {QStringLiteral("lost 1"), std::nullopt},
        {QStringLiteral("lost 2"), std::nullopt}, {QStringLiteral("lost 3"), third},
    };
    for (const auto& step : steps) {
        listState(model).setLastError(std::nullopt);
        slackSocketStatus(model, step.reason);
        EXPECT_EQ(problem(), step.reported);
        EXPECT_EQ(sourcesState(model).slackStatus(),
                  step.reason ? QStringLiteral("Reconnecting (") + *step.reason + u')'
                              : QStringLiteral("Connected"));
    }
    EXPECT_EQ(sourcesState(model).slackSocketFailures, 3);
}

TEST_F(SlackConnection, OnlyAClockMoreThanAMinuteAheadIsKept) {
    const Timestamp here = coreState(model).exactNow;
    for (const auto& [behind, kept] : std::vector<std::pair<double, std::optional<double>>>{
             {120, 120.0}, {60.5, 60.5}, {60, std::nullopt}, {-300, std::nullopt}}) {
        noteSlackClock(model, here - behind, here);
        EXPECT_EQ(sourcesState(model).slackMacAhead, kept) << behind;
    }
}

SlackMessageEvent messageIn(const QString& channel, const QString& ts, const QString& user = QStringLiteral("U2")) {
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = QStringLiteral("channel");
    e.user = user;
    e.text = QStringLiteral("hello");
    e.ts = ts;
    return e;
}

TEST_F(SlackConnection, EachEventIsTakenOnceAndQueuedWhenTheHandlingSaysSo) {
    sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
    std::vector<QString> handled;
    SlackHandling answer = SlackHandling::retry();
    bool hold = false;
    const SlackRetryHandler hand = [&](AppModel&, SlackMessageEvent e) -> QCoro::Task<SlackHandling> {
        handled.push_back(e.channel + u':' + e.ts);
        if (hold) co_await sleepFor(*envOf(model).clock, 10);
        co_return answer;
    };
    const QString now = QString::number(coreState(model).exactNow.unixSeconds(), 'f', 6);
    const SlackMessageEvent first = messageIn(QStringLiteral("C1"), now);

    test::finish(takeSlackEvent(model, first, hand));
    ASSERT_EQ(sourcesState(model).slackToRetry.size(), 1u);
    EXPECT_EQ(sourcesState(model).slackToRetry[0], (SlackRetry{first, 1, coreState(model).exactNow + 60}));
    // The catch-up reads the same message again: it is not handled twice.
    test::finish(takeInCatchUpMessages(model, {first}, QStringLiteral("U1"), QStringLiteral("T1"),
                                       [&](AppModel& m, SlackMessageEvent e) { return takeSlackEvent(m, e, hand); }));
    EXPECT_EQ(handled.size(), 1u);

    // Delivered again while its handling waits: still once.
    hold = true;
    answer = SlackHandling::later(coreState(model).exactNow + 900);
    const SlackMessageEvent second = messageIn(QStringLiteral("C2"), now);
    QCoro::Task<void> waiting = takeSlackEvent(model, second, hand);
    test::finish(takeSlackEvent(model, second, hand));
    EXPECT_EQ(handled.size(), 2u);
    w.world.clock.advance(10);
    test::finish(std::move(waiting));
    ASSERT_EQ(sourcesState(model).slackToRetry.size(), 2u);
    EXPECT_EQ(sourcesState(model).slackToRetry[1], (SlackRetry{second, 0, coreState(model).exactNow + 900}));

    // No identity or no user token: dropped unseen.
    hold = false;
    answer = SlackHandling::done();
    sourcesState(model).slackIdentity.reset();
    test::finish(takeSlackEvent(model, messageIn(QStringLiteral("C3"), now), hand));
    sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
    sourcesState(model).setSecrets({});
    test::finish(takeSlackEvent(model, messageIn(QStringLiteral("C3"), now), hand));
    EXPECT_EQ(handled.size(), 2u);
    EXPECT_FALSE(sourcesState(model).slackSeen.contains(QStringLiteral("C3:") + now));
}

TEST_F(SlackConnection, TheSeenMessagesAreBounded) {
    sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
    const SlackRetryHandler hand = [](AppModel&, SlackMessageEvent) -> QCoro::Task<SlackHandling> {
        co_return SlackHandling::done();
    };
    for (int i = 0; i < 22001; ++i)
        test::finish(takeSlackEvent(model, messageIn(QStringLiteral("C1"), QString::number(i)), hand));
    EXPECT_EQ(sourcesState(model).slackSeen.count(), 20000);
    EXPECT_FALSE(sourcesState(model).slackSeen.contains(QStringLiteral("C1:0")));
    EXPECT_TRUE(sourcesState(model).slackSeen.contains(QStringLiteral("C1:22000")));
}

// The dispatch over recording stand-ins: which handlers each event reaches,
// in which order, and what it comes to.
struct Recorder {
    std::vector<QString> calls;
    bool openCard = false;
    bool relayTakes = false;
    bool planTakes = false;
    bool toSelf = false;
    bool capture = false;
    Clock* clock = nullptr;

    static QCoro::Task<void> edited(Recorder* r, QString channel, QString ts, QString text) {
        r->calls.push_back("edited " + channel + " " + ts + " " + text);
        co_return;
    }
    static QCoro::Task<SlackMentionContext> context(Recorder* r, SlackMessageEvent e) {
        r->calls.push_back("context " + e.text);
        co_return SlackMentionContext{};
    }
    static QCoro::Task<SlackHandling> message(Recorder* r, SlackMessageEvent e) {
        r->calls.push_back("message " + e.ts + " " + e.text);
        co_return SlackHandling::retry();
    }
    static QCoro::Task<bool> relay(Recorder* r) {
        r->calls.push_back("relay");
        co_return r->relayTakes;
    }
    static QCoro::Task<bool> dm(Recorder* r, QString channel, QString user) {
        r->calls.push_back("dm " + channel + " " + user);
        co_return r->toSelf;
    }
    static QCoro::Task<void> take(Recorder* r, QString text) {
        r->calls.push_back("take " + text);
        co_return;
    }
    // Not waited for: it ends only when the clock moves.
    static QCoro::Task<void> after(Recorder* r, Clock* clock) {
        r->calls.push_back("after");
        co_await sleepFor(*clock, 5);
        r->calls.push_back("after ended");
    }

    SlackHandlers handlers() {
        SlackHandlers h;
        h.isOpenReply = [this](const Loop&, const QString&, const QString&) { return openCard; };
        h.messageDeleted = [this](AppModel&, const QString& c, const QString& ts) {
            calls.push_back("deleted " + c + " " + ts);
        };
        h.messageEdited = [this](AppModel&, QString c, QString ts, QString text) { return edited(this, c, ts, text); };
        h.noteAnswer = [this](AppModel&, const SlackMessageEvent&) { calls.push_back("answer"); };
        h.mentionContext = [this](AppModel&, SlackMessageEvent e, QString) { return context(this, std::move(e)); };
        h.handleMessage = [this](AppModel&, SlackMessageEvent e, SlackMentionContext) {
            return message(this, std::move(e));
        };
        h.takeAgentRelayAnswer = [this](AppModel&, SlackMessageEvent) { return relay(this); };
        h.handlePlanReply = [this](AppModel&, const SlackMessageEvent&) {
            calls.push_back("plan");
            return planTakes;
        };
        h.dmIsWith = [this](AppModel&, QString c, QString u) { return dm(this, c, u); };
        h.isCaptureText = [this](AppModel&, const QString& text) {
            calls.push_back("capture? " + text);
            return capture;
        };
        h.takeCapture = [this](AppModel&, QString text) { return take(this, text); };
        h.noteQuestion = [this](AppModel&, const SlackMessageEvent&) { calls.push_back("question"); };
        h.noteOwnReply = [this](AppModel&, const SlackMessageEvent&) { calls.push_back("own reply"); };
        h.afterOwnMessage = [this](AppModel&, SlackMessageEvent) { return after(this, clock); };
        return h;
    }
};

TEST_F(SlackConnection, TheDispatchSendsEachEventToItsHandler) {
    using Calls = std::vector<QString>;
    const SlackHandling done = SlackHandling::done();
    const SlackHandling retry = SlackHandling::retry();
    auto from = [](std::optional<QString> user, const QString& type = QStringLiteral("channel")) {
        SlackMessageEvent e = messageIn(QStringLiteral("C1"), QStringLiteral("100.0"));
        e.user = std::move(user);
        e.channelType = type;
        return e;
    };
    auto own = [&](const QString& type = QStringLiteral("channel")) { return from(QStringLiteral("U1"), type); };
    auto with = [](SlackMessageEvent e, auto change) {
        change(e);
        return e;
    };
    auto deletion = [&](std::optional<QString> deletedTs) {
        return with(from(QStringLiteral("U2")), [&](SlackMessageEvent& e) {
            e.subtype = QStringLiteral("message_deleted");
            e.deletedTs = deletedTs;
        });
    };
    auto edit = [&](QString text, std::optional<QString> previous) {
        return with(from(QStringLiteral("U2")), [&](SlackMessageEvent& e) {
            e.subtype = QStringLiteral("message_changed");
            e.ts = QStringLiteral("200.0");
            e.editedTs = QStringLiteral("100.0");
            e.text = text;
            e.previousText = previous;
        });
    };
    struct Row {
        const char* name;
        SlackMessageEvent event;
        Calls calls;
        SlackHandling result = SlackHandling::done();
        std::function<void(Recorder&, AppModel&)> setUp = {};
        std::optional<QString> joined = {};
    };
    const std::vector<Row> rows = {
        {"no identity",
         from(QStringLiteral("U2")),
         {},
         done,
         [](Recorder&, AppModel& m) { sourcesState(m).slackIdentity.reset(); }},
        {"no user token",
         from(QStringLiteral("U2")),
         {},
         done,
         [](Recorder&, AppModel& m) { sourcesState(m).setSecrets({}); }},
        {"a deletion", deletion(QStringLiteral("90.0")), {"deleted C1 90.0"}, done},
        {"a deletion without its ts deletes nothing",
         deletion(std::nullopt),
         {"answer", "context hello", "message 100.0 hello"},
         retry},
        {"an edit of a message with a card",
         edit(QStringLiteral("new <@U1>"), QStringLiteral("old")),
         {"edited C1 100.0 new <@U1>"},
         done,
         [](Recorder& r, AppModel&) { r.openCard = true; }},
        {"an edit without its earlier text",
         edit(QStringLiteral("new <@U1>"), std::nullopt),
         {"edited C1 100.0 new <@U1>"},
         done},
        {"an edit that now mentions the user is a new message at the edited time",
         edit(QStringLiteral("new <@U1>"), QStringLiteral("old")),
         {"edited C1 100.0 new <@U1>", "context new <@U1>", "context old", "answer", "context new <@U1>",
          "message 100.0 new <@U1>"},
         retry},
        {"an edit that mentioned the user before too",
         edit(QStringLiteral("new <@U1>"), QStringLiteral("old <@U1>")),
         {"edited C1 100.0 new <@U1>", "context new <@U1>", "context old <@U1>"},
         done},
        {"an edit without its edited ts is a message",
         with(edit(QStringLiteral("x"), QStringLiteral("y")),
              [](SlackMessageEvent& e) { e.editedTs.reset(); }),
         {"answer", "context x", "message 200.0 x"},
         retry},
        {"somebody else's message",
         from(QStringLiteral("U2")),
         {"answer", "context hello", "message 100.0 hello"},
         retry},
        {"a message without a sender",
         from(std::nullopt),
         {"answer", "context hello", "message 100.0 hello"},
         retry},
        {"the user's message signed by the system",
         with(own(),
              [](SlackMessageEvent& e) { e.text = QStringLiteral("Plan for today\n_\u2014 Brenvix_"); }),
         {},
         done},
        {"an answer to a relayed agent question",
         own(),
         {"relay"},
         done,
         [](Recorder& r, AppModel&) { r.relayTakes = true; }},
        {"an answer to the morning plan",
         own(),
         {"relay", "plan"},
         done,
         [](Recorder& r, AppModel&) { r.planTakes = true; }},
        {"a note to self that is a capture",
         with(own(QStringLiteral("im")),
              [](SlackMessageEvent& e) { e.text = QStringLiteral("ask <@U2>\u200b"); }),
         {"relay", "plan", "dm C1 U1", "capture? ask @Ana", "take ask @Ana"},
         done,
         [](Recorder& r, AppModel& m) {
             r.toSelf = r.capture = true;
             sourcesState(m).slackNames["U2"] = QStringLiteral("Ana");
         }},
        {"a note to self that is none",
         own(QStringLiteral("im")),
         {"relay", "plan", "dm C1 U1", "capture? hello"},
         done,
         [](Recorder& r, AppModel&) { r.toSelf = true; }},
        {"a direct message to somebody",
         own(QStringLiteral("im")),
         {"relay", "plan", "dm C1 U1", "question", "own reply", "after"},
         done},
        {"a direct message of a subtype not read skips the note-to-self test",
         with(own(QStringLiteral("im")),
              [](SlackMessageEvent& e) { e.subtype = QStringLiteral("bot_message"); }),
         {"relay", "plan", "question", "own reply", "after"},
         done,
         [](Recorder& r, AppModel&) { r.toSelf = true; }},
        {"a reply in a channel thread joins it",
         with(own(), [](SlackMessageEvent& e) { e.threadTs = QStringLiteral("50.0"); }),
         {"relay", "plan", "question", "own reply", "after"},
         done,
         {},
         QStringLiteral("C1:50.0")},
        {"a broadcast reply joins it too",
         with(own(),
              [](SlackMessageEvent& e) {
                  e.threadTs = QStringLiteral("50.0");
                  e.subtype = QStringLiteral("thread_broadcast");
              }),
         {"relay", "plan", "question", "own reply", "after"},
         done,
         {},
         QStringLiteral("C1:50.0")},
        {"a thread's first message joins nothing",
         with(own(), [](SlackMessageEvent& e) { e.threadTs = QStringLiteral("100.0"); }),
         {"relay", "plan", "question", "own reply", "after"},
         done},
        {"a reply in a group thread joins nothing",
         with(own(QStringLiteral("mpim")), [](SlackMessageEvent& e) { e.threadTs = QStringLiteral("50.0"); }),
         {"relay", "plan", "question", "own reply", "after"},
         done},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sourcesState(model).setSecrets({{QStringLiteral("slack_user_token"), kUserToken}});
        sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        syncState(model).slackThreadsJoined = RecentIDs(1000);
        coreState(model).setLoops({test::loop(QStringLiteral("slack:C1:"))});
        Recorder recorder;
        recorder.clock = envOf(model).clock;
        if (row.setUp)
            row.setUp(recorder, model);
        const SlackHandling result = test::finish(handleSlackEvent(model, row.event, recorder.handlers()));
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(recorder.calls, row.calls);
        EXPECT_EQ(syncState(model).slackThreadsJoined.order(),
                  row.joined ? TextList{*row.joined} : TextList{});
        // The passes after the user's message run on by themselves.
        if (!row.calls.empty() && row.calls.back() == u"after") {
            advance(5);
            EXPECT_EQ(recorder.calls.back(), QStringLiteral("after ended"));
        }
    }
}

TEST_F(SlackConnection, WhoADirectConversationIsWith) {
    w.server.on("GET", kInfo, [](const FakeHttpServer::Request& r) {
        const QString channel = r.query.queryItemValue("channel");
        if (channel == u"D-self")
            return Reply::json(200, R"({"ok":true,"channel":{"id":"D-self","is_im":true,"user":"U1"}})");
        if (channel == u"D-ana")
            return Reply::json(200, R"({"ok":true,"channel":{"id":"D-ana","is_im":true,"user":"U2"}})");
        if (channel == u"D-none")
            return Reply::json(200, R"({"ok":true,"channel":{"id":"D-none","is_im":true}})");
        return Reply::json(200, R"({"ok":false,"error":"channel_not_found"})");
    });
    const SlackClient client = SlackClient::of(model, kUserToken);
    auto isWithMe = [&](const char* channel) {
        return test::finish(slackDMIsWith(model, QString::fromLatin1(channel), QStringLiteral("U1"), client));
    };
    EXPECT_TRUE(isWithMe("D-self"));
    EXPECT_FALSE(isWithMe("D-ana"));
    EXPECT_FALSE(isWithMe("D-none"));
    EXPECT_FALSE(isWithMe("D-gone"));
    EXPECT_EQ(sourcesState(model).slackDMPartners, (TextMap<QString>{{"D-self", "U1"}, {"D-ana", "U2"}}));
    EXPECT_EQ(w.server.count(kInfo), 4);
    // Known partners are not asked again; unknown ones are.
    EXPECT_TRUE(isWithMe("D-self"));
    EXPECT_FALSE(isWithMe("D-ana"));
    EXPECT_FALSE(isWithMe("D-none"));
    EXPECT_EQ(w.server.count(kInfo), 5);
}

} // namespace
} // namespace brx::slack_connection
