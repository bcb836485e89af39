// A waiting agent card offered on the user's phone through the service, and
// the phone's answers handed back: the JSON on the wire, the ask made from a
// card, the relay against a fake service (its gate, expiry, presence hint,
// failures and a close while the call is out), the pace of the fetches, and
// each kind of answer applied or refused.

#include "agents/PhoneAsks.h"
#include "agents/AgentAsks.h"
#include "agents/HookHandlers.h"
#include "agents/PermissionRequests.h"
#include "foundation/Clock.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"

#include "tests/support/Async.h"
#include "tests/support/Files.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::phoneasks {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The settle path is built under this one, yet the tests count asks with count(kAsks) after
// settles have gone out and still expect 1, so the fake server has to match whole paths and not
// prefixes.
const QString kAsks = QStringLiteral("/brenvix/api/agents/asks");
const QString kAnswers = QStringLiteral("/brenvix/api/agents/answers");
QString settlePath(const QString& id) { return kAsks + QLatin1Char('/') + id + QStringLiteral("/settle"); }

// Seconds are counted from 2001-01-01 UTC: 762772530 + 978307200 = 1741079730 in Unix time, which
// is the moment named here. The date texts expected below depend on it.
constexpr Timestamp kAsked{762772530}; // 2025-03-04T09:15:30Z

// Builds an open card of the least shape that gives an ask. The last part of cwd, "shop", is what
// the ask tests expect as the project, and tool matters because the same detail is judged
// differently for Bash and for Edit.
Loop approval(const QString& id, const QString& detail, const QString& tool = QStringLiteral("Bash")) {
    Loop card;
    card.id = id;
    card.kind = LoopKind::approval;
    card.source = LoopSource::claudeCode;
    card.status = LoopStatus::open;
    card.title = QStringLiteral("Run the tests");
    card.counterpart = QStringLiteral("Claude Code");
    card.receivedAt = kAsked;
    AgentRef agent;
    agent.sessionId = QStringLiteral("s-1");
    agent.cwd = QStringLiteral("/home/ann/shop");
    agent.tool = tool;
    agent.detail = detail;
    card.agent = agent;
    return card;
}

// Starts from an approval and turns it into a question card, so both share source, session and
// folder. The detail is reset and not left as an empty text, since a question carries its content
// in the questions list.
Loop question(const QString& id, const std::vector<QString>& texts) {
    Loop card = approval(id, QString());
    card.kind = LoopKind::question;
    card.agent->tool = QStringLiteral("AskUserQuestion");
    card.agent->detail.reset();
    AgentQuestionList questions;
    for (const QString& text : texts) {
        AgentQuestion q;
        q.question = text;
        // One option has no description and one has, so both forms pass through the ask.
        q.options = {{QStringLiteral("Yes"), std::nullopt}, {QStringLiteral("No"), QStringLiteral("Stop here")}};
        questions.push_back(q);
    }
    card.agent->questions = questions;
    return card;
}

// An ask that can't be encoded gives empty bytes, so a comparison fails with a readable difference
// instead of reading a value that isn't there.
QByteArray encoded(const PhoneAsk& ask) { return encodeJson(ask).value_or(QByteArray()); }

// ---- the wire -------------------------------------------------------------------

TEST(PhoneAskWire, OptionalMembersAreLeftOut) {
    PhoneAsk bare;
    bare.id = QStringLiteral("c1");
    bare.source = QStringLiteral("claudeCode");
    bare.kind = QStringLiteral("approval");
    bare.title = QStringLiteral("Run the tests");
    bare.project = QStringLiteral("shop");
    bare.askedAt = phoneDateText(kAsked);
    // Compared as bytes and not as parsed JSON, so this pins the order of the members as well as
    // the absence of the unset ones.
    EXPECT_EQ(encoded(bare), R"({"id":"c1","source":"claudeCode","kind":"approval","title":"Run the tests",)"
                             R"("project":"shop","askedAt":"2025-03-04T09:15:30Z"})");

    PhoneAsk full = bare;
    full.work = PhoneAsk::Work{{}, 3, 1, std::nullopt, std::nullopt, std::nullopt};
    PhoneAsk::Question q;
    q.question = QStringLiteral("Go on?");
    q.options = {{QStringLiteral("Yes"), std::nullopt}};
    full.questions = PhoneAsk::QuestionList{q};
    const QJsonObject json = QJsonDocument::fromJson(encoded(full)).object();
    // An empty file list is still written as [], while the three unset optionals of the work leave
    // no key behind. A reader can therefore count on files, commands and failed being there.
    EXPECT_EQ(json["work"].toObject(), (QJsonObject{{"files", QJsonArray()}, {"commands", 3}, {"failed", 1}}));
    EXPECT_EQ(json["questions"].toArray().at(0).toObject(),
              (QJsonObject{{"question", "Go on?"}, {"options", QJsonArray{QJsonObject{{"label", "Yes"}}}}}));

    // The put: "atMac" only when it can be told; the expiry in whole seconds.
    const QJsonObject put = QJsonDocument::fromJson(*phoneAskPutBody(bare, kAsked + 330.75, std::nullopt)).object();
    EXPECT_EQ(put.keys(), (QStringList{"ask", "expiresAt"}));
    // 09:15:30 plus 330.75 s is 09:21:00.75. The fraction is dropped; rounding to the nearest
    // second would give 09:21:01.
    EXPECT_EQ(put["expiresAt"], "2025-03-04T09:21:00Z");
    // False is a statement of its own and must be sent; leaving the key out means that presence is
    // unknown.
    EXPECT_EQ(QJsonDocument::fromJson(*phoneAskPutBody(bare, kAsked, false)).object()["atMac"], false);
    // A time that isn't a number has no date text, so there is no body at all rather than one with
    // a broken expiry.
    EXPECT_FALSE(phoneAskPutBody(bare, Timestamp{std::numeric_limits<double>::quiet_NaN()}, true));
}

TEST(PhoneAskWire, AnswerBodies) {
    const struct Row {
        const char* body;
        bool read;
        std::vector<QString> ids;
        // Counts entries dropped one by one. In the mixed row "a" has no kind, the second has no
        // id and "d" has a number where a text belongs, which makes 3; "e" stays because a null
        // answers member reads as absent.
        qsizetype skipped;
    } rows[] = {
        {R"({"answers":[]})", true, {}, 0},
        {R"({"answers":[{"id":"a","answer":{"kind":"allow"}},{"id":"b","answer":{"kind":"answers","answers":{"Q":"x"}}}]})",
         true, {"a", "b"}, 0},
        // One entry that is not a whole answer does not hold back the rest.
        {R"({"answers":[{"id":"a","answer":{}},{"answer":{"kind":"deny"}},{"id":"c","answer":{"kind":"deny"}},)"
         R"({"id":"d","answer":{"kind":"allow","answers":{"Q":3}}},{"id":"e","answer":{"kind":"allow","answers":null}}]})",
         true, {"c", "e"}, 3},
        {R"({})", false, {}, 0},
        {R"({"answers":{}})", false, {}, 0},
        {R"(not json)", false, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        const std::expected<TakenPhoneAnswers, QString> taken = readTakenPhoneAnswers(QByteArray(row.body));
        // A body without a list under "answers" fails as a whole, unlike a bad entry inside a good
        // list, which just raises the skipped count.
        ASSERT_EQ(taken.has_value(), row.read);
        if (!taken)
            continue;
        std::vector<QString> ids;
        for (const TakenPhoneAnswer& a : taken->answers)
            ids.push_back(a.id);
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(taken->skipped, row.skipped);
    }
    const TakenPhoneAnswers two =
        *readTakenPhoneAnswers(R"({"answers":[{"id":"a","answer":{"kind":"allow"}},{"id":"b","answer":{"kind":"answers","answers":{"Q":"x"}}}]})");
    // An answer without the member keeps an empty optional, so a plain allow can be told from a
    // set of answers.
    EXPECT_FALSE(two.answers[0].answer.answers);
    EXPECT_EQ(two.answers[1].answer.answers, (TextMap<QString>{{"Q", "x"}}));
}

// ---- the ask of a card ------------------------------------------------------------

TEST(PhoneAskOfCard, TitlesDetailsAndWhatOnlyThisComputerAllows) {
    // The title limit is 280 characters and the detail limit 4000, and each is tested at the limit
    // and one past it. A cut text keeps one character less than the limit plus the ellipsis: 281
    // becomes 279 + 1 = 280, and 4001 becomes 3999 + 1 = 4000.
    const QString a280(280, u'a');
    const QString spaced = QString(279, u'a') + QStringLiteral(" b");
    const QString d4000(4000, u'x');
    const struct Row {
        const char* name;
        QString title;
        QString detail;
        QString tool;
        QString wantTitle;
        QString wantDetail;
        // Set when allowing must happen at the computer: the detail was cut, so the phone doesn't
        // show the whole command, or the command is a flagged one. A cut title doesn't set it, and
        // neither do the same flagged words in an Edit.
        bool macOnly;
    } rows[] = {
        {"280 characters", a280, QStringLiteral("ls"), "Bash", a280, "ls", false},
        {"281 characters, trimmed", spaced, QStringLiteral("ls"), "Bash", QString(279, u'a') + QChar(0x2026), "ls",
         false},
        {"4000 characters", "t", d4000, "Bash", "t", d4000, false},
        {"4001 characters", "t", d4000 + u'y', "Bash", "t", QString(3999, u'x') + QChar(0x2026), true},
        {"flagged command", "t", QStringLiteral("rm -rf build"), "Bash", "t", "rm -rf build", true},
        {"the same words edited into a file", "t", QStringLiteral("rm -rf build"), "Edit", "t", "rm -rf build", false},
        // curl is one of the commands only this computer allows.
        {"credentials", "t", QStringLiteral("curl -H \"Authorization: Bearer abc\" https://x.io"), "Bash", "t",
         QStringLiteral("curl -H ••• https://x.io"), true},
        {"credentials in a file's text", "t", QStringLiteral("API_TOKEN=abc npm test"), "Edit", "t",
         QStringLiteral("API_TOKEN=••• npm test"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Loop card = approval(QStringLiteral("c1"), row.detail, row.tool);
        card.title = row.title;
        const std::optional<PhoneAsk> ask = agents::phoneAskOf(card, std::nullopt);
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->title, row.wantTitle);
        EXPECT_EQ(ask->detail, row.wantDetail);
        // The member is either true or absent in these asks, so an ask without the restriction
        // leaves the key off the wire.
        EXPECT_EQ(ask->macOnly, row.macOnly ? std::optional(true) : std::nullopt);
        EXPECT_EQ(ask->project, u"shop");
        EXPECT_EQ(ask->askedAt, u"2025-03-04T09:15:30Z");
        EXPECT_FALSE(ask->questions);
        // The two credential rows use "abc" as the secret, so this catches a mask that leaves part
        // of it standing.
        EXPECT_FALSE(ask->detail->contains(u"abc"));
    }
}

TEST(PhoneAskOfCard, QuestionsWorkAndCardsThatGiveNoAsk) {
    Loop card = question(QStringLiteral("q1"), {QStringLiteral("Ship it?")});
    // Set on the card's question so that the check below shows it is carried over to the phone's
    // copy.
    card.agent->questions->front().multiSelect = true;
    TurnWork work;
    work.files = {QStringLiteral("src/a.cpp")};
    work.commands = 4;
    work.failed = 1;
    work.tests = false;
    work.testsFailed = 2;
    work.ranTests = true;
    const std::optional<PhoneAsk> ask = agents::phoneAskOf(card, work);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->kind, u"question");
    EXPECT_FALSE(ask->macOnly);
    ASSERT_TRUE(ask->questions);
    EXPECT_EQ(ask->questions->front().multiSelect, true);
    EXPECT_EQ(ask->questions->front().options[1].description, u"Stop here");
    // The fourth value is tests and the last testsFailed. The fifth stays empty even though
    // ranTests is set on the turn, so that flag alone fills nothing here.
    EXPECT_EQ(ask->work, (PhoneAsk::Work{{"src/a.cpp"}, 4, 1, false, std::nullopt, 2}));

    // A question card needs at least one question to give an ask; an empty list counts the same as
    // a card the phone can't show.
    card.agent->questions->clear();
    EXPECT_FALSE(agents::phoneAskOf(card, std::nullopt)) << "no questions";
    // From here the card is an otherwise good approval. First its kind is wrong, then the kind is
    // put back and the agent removed, so each refusal has a single cause.
    Loop reply = approval(QStringLiteral("r1"), QStringLiteral("ls"));
    reply.kind = LoopKind::reply;
    EXPECT_FALSE(agents::phoneAskOf(reply, std::nullopt));
    reply.kind = LoopKind::approval;
    reply.agent.reset();
    EXPECT_FALSE(agents::phoneAskOf(reply, std::nullopt));
}

// ---- against the fake service ------------------------------------------------------

struct Phone : ::testing::Test {
    // Declared first because model refers into it. Members are destroyed in reverse order, so the
    // waits below are gone before the model and the server they work with.
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    // Holds the waits in the order of the raise calls. Tests reach back into it by position, so
    // that order matters.
    std::vector<QCoro::Task<std::optional<AgentDecision>>> waits;

    // Opens every part of the gate that NothingIsSentWithoutTheGate closes one at a time: a
    // session, demo mode off, an agreement and its version 2. The default replies then let a relay
    // go through and give no answers.
    Phone() {
        saveSecret(model, QStringLiteral("abc-session"), Keychain::brenvixSession);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 2;
        });
        // A fixed idle time keeps the presence hint independent of the machine that runs the
        // tests.
        agentsState(model).secondsIdle = [] { return 5.0; };
        w.server.on("POST", kAsks, Reply::json(200, R"({"relayed":true})"));
        w.server.on("GET", kAnswers, Reply::json(200, R"({"answers":[]})"));
    }
    // Raises `card` with an agent waiting on it.
    void raise(const Loop& card) {
        addLoop(model, card);
        // The wait is started before the card is offered, because applying a phone's answer needs
        // an agent that is still asking. The task is kept so a test can look at the decision
        // later.
        waits.push_back(agents::waitForDecision(model, card.id, /*closesOnExpiry=*/true));
    }
    // Offers the card and waits until its relay is over.
    void offer(const QString& id) {
        // Taken before the call, because the same id may be offered again. Without it the wait
        // below could be met by an earlier request, or at once while the card has no entry yet.
        const int before = w.server.count(kAsks);
        agents::offerAskToPhone(model, id, std::nullopt);
        ASSERT_TRUE(test::spinUntil([&] {
            const auto e = agentsState(model).phoneAsks.find(id);
            // A relay is over in one of two ways: the entry was dropped, after a failure or
            // because the card closed, or it is marked relayed. An entry that is still unrelayed
            // means the call is out.
            return w.server.count(kAsks) > before &&
                   (e == agentsState(model).phoneAsks.end() || e->second.relayed);
        }));
        settle();
    }
    // Gives queued work a few turns of the event loop. Tests call it before checking that nothing
    // more was sent, since there is no condition to wait for in that case.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Searches from the newest request back and skips fetches and settles, so it finds the last
    // ask even when other calls followed it. Gives an empty object when no ask was sent.
    QJsonObject lastPut() const {
        for (auto r = w.server.requests().rbegin(); r != w.server.requests().rend(); ++r)
            if (r->path == kAsks)
                return r->json();
        return {};
    }
    // Gives the bodies in the order of arrival and keeps duplicates, so a card settled twice shows
    // up as two entries.
    std::vector<QJsonObject> settles(const QString& id) const {
        std::vector<QJsonObject> out;
        for (const auto& r : w.server.requests())
            if (r.path == settlePath(id))
                out.push_back(r.json());
        return out;
    }
    // The reply stays in force until it is set again, so each later fetch gets the same answers.
    void answers(const QByteArray& body) { w.server.on("GET", kAnswers, Reply::json(200, body)); }
    // Fetches directly, past the two-second pace that tendPhoneAsks keeps, and returns once the
    // fetch has ended.
    void take() {
        test::finish(agents::takePhoneAnswers(model));
        settle();
    }
    static QJsonObject settled(const char* resolution, bool byPhone) {
        return {{"resolution", resolution}, {"byPhone", byPhone}};
    }
};

TEST_F(Phone, NothingIsSentWithoutTheGate) {
    const struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
    } rows[] = {
        {"demo mode",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"no session", [](AppModel& m) { saveSecret(m, QString(), Keychain::brenvixSession); }},
        {"no agreement",
         [](AppModel& m) {
             coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         }},
        {"consent version 1",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 1; }); }},
        {"a card already done",
         [](AppModel& m) {
             changeLoop(m, QStringLiteral("c1"), [](Loop& l) { l.status = LoopStatus::done; });
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own model and server with the whole gate open, so the one change below
        // is the sole reason for the refusal and no request of another row is counted.
        test::ServedModelWithSecrets fresh;
        saveSecret(*fresh.model, QStringLiteral("abc-session"), Keychain::brenvixSession);
        coreState(*fresh.model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 2;
        });
        addLoop(*fresh.model, approval(QStringLiteral("c1"), QStringLiteral("ls")));
        row.change(*fresh.model);
        agents::offerAskToPhone(*fresh.model, QStringLiteral("c1"), std::nullopt);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // A refused offer must not leave an entry either, as an entry stands for an ask that is on
        // its way or relayed.
        EXPECT_TRUE(agentsState(*fresh.model).phoneAsks.empty());
        EXPECT_TRUE(fresh.server.requests().empty());
    }
}

TEST_F(Phone, TheExpiryFollowsTheHold) {
    const struct {
        qint64 hold;
        // The rows fit the longer of the hold and 300 s, plus 30 s: 120 gives 300 + 30 = 330, 300
        // gives the same 330, and 900 gives 930.
        double expiresIn;
    } rows[] = {{120, 330}, {300, 330}, {900, 930}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hold);
        coreState(model).mutatePrefs([&](Preferences& p) { p.agentHoldSeconds = row.hold; });
        // Takes the card of the round before away, so the id c1 can be raised anew under the next
        // hold.
        coreState(model).setLoops({});
        addLoop(model, approval(QStringLiteral("c1"), QStringLiteral("ls")));
        offer(QStringLiteral("c1"));
        // Worked out after the offer, so the exact comparison below needs exactNow to stand still
        // while the relay runs.
        const Timestamp expiry = coreState(model).exactNow + row.expiresIn;
        EXPECT_EQ(agentsState(model).phoneAsks.at(QStringLiteral("c1")), (PhoneAskState{expiry, true}));
        EXPECT_EQ(lastPut()["expiresAt"], phoneDateText(expiry));
        const QJsonObject ask = lastPut()["ask"].toObject();
        EXPECT_EQ(ask["id"], "c1");
        EXPECT_EQ(ask["source"], "claudeCode");
        EXPECT_EQ(ask["tool"], "Bash");
    }
    // The last request is the ask of the final round, as nothing was closed or fetched after it.
    // The session goes in the header and not in the body.
    const FakeHttpServer::Request& put = w.server.requests().back();
    EXPECT_EQ(put.header("Authorization"), "Bearer abc-session");
    EXPECT_EQ(put.header("Content-Type"), "application/json");
}

TEST_F(Phone, WhetherTheUserSitsAtThisComputer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Row {
        const char* name;
        std::optional<bool> away;
        double idle;
        bool idleKnown;
        // The expected hint. A locked screen wins over fresh input; otherwise less than 60 s
        // without input means present, with 60 itself already away. An idle time that is unknown,
        // negative or not a number gives no hint unless the lock has decided.
        std::optional<bool> atMac;
    } rows[] = {
        {"locked a second after input", true, 1, true, false},
        {"idle 59.9 s", false, 59.9, true, true},
        {"idle 60 s", false, 60, true, false},
        {"lock unknown, idle 10 s", std::nullopt, 10, true, true},
        {"idle not a number", false, nan, true, std::nullopt},
        {"idle negative", std::nullopt, -1, true, std::nullopt},
        {"idle not told (Wayland)", std::nullopt, 0, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        agentsState(model).screenAway = [&] { return row.away; };
        agentsState(model).secondsIdle = [&] { return row.idle; };
        agentsState(model).inputIdleKnown = [&] { return row.idleKnown; };
        // The direct result and the put are checked against the same row, so the rule and its way
        // onto the wire can't drift apart unnoticed.
        EXPECT_EQ(agents::atComputerNow(model), row.atMac);
        coreState(model).setLoops({approval(QStringLiteral("c1"), QStringLiteral("ls"))});
        offer(QStringLiteral("c1"));
        const QJsonObject put = lastPut();
        // An unknown presence must leave the key out, because false would tell the service that
        // the user is away.
        EXPECT_EQ(put.contains("atMac"), row.atMac.has_value());
        if (row.atMac) {
            EXPECT_EQ(put["atMac"].toBool(), *row.atMac);
        }
    }
}

TEST_F(Phone, CredentialsInTheDetailReachTheServiceMasked) {
    addLoop(model, approval(QStringLiteral("c1"),
                            QStringLiteral("curl -H 'Authorization: Bearer abc' https://api.x.io")));
    offer(QStringLiteral("c1"));
    const QByteArray body = w.server.requests().back().body;
    // Searches the raw body and not just the detail, so a credential that slipped into another
    // member would be found as well.
    EXPECT_FALSE(body.contains("abc'")) << body.constData();
    EXPECT_TRUE(lastPut()["ask"].toObject()["detail"].toString().contains(u"•••"));
}

TEST_F(Phone, FailedAsksMarkTheCardUntilARelayGoesThrough) {
    const struct Row {
        const char* name;
        Reply reply;
        // Tells a failed call from a plain no. An HTTP error, a broken reply or a dropped
        // connection marks the card; a proper "relayed": false doesn't. In both cases the entry is
        // dropped, so no fetch runs for it.
        bool unreachable;
    } rows[] = {
        {"500", Reply::json(500, "{}"), true},
        {"401", Reply::json(401, "{}"), true},
        {"relayed as a text", Reply::json(200, R"({"relayed":"yes"})"), true},
        {"no relayed", Reply::json(200, "{}"), true},
        // The connection dropped after the request was read: the ask may have
        // reached the service, and it is not sent again.
        {"dropped connection", Reply::close(), true},
        {"not relayed", Reply::json(200, R"({"relayed":false})"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts the count again for this row, so the check for exactly one call also shows that a
        // failure isn't followed by another try.
        w.server.clearRequests();
        coreState(model).setLoops({approval(QStringLiteral("c1"), QStringLiteral("ls"))});
        w.server.on("POST", kAsks, row.reply);
        offer(QStringLiteral("c1"));
        EXPECT_EQ(w.server.count(kAsks), 1);
        EXPECT_FALSE(agentsState(model).phoneAsks.contains(QStringLiteral("c1")));
        EXPECT_EQ(agentsState(model).phoneUnreachable().contains(QStringLiteral("c1")), row.unreachable);
        // A later relay that goes through clears the mark.
        w.server.on("POST", kAsks, Reply::json(200, R"({"relayed":true})"));
        // Offers the same open card again; a failed relay must not bar a later one.
        offer(QStringLiteral("c1"));
        EXPECT_TRUE(agentsState(model).phoneUnreachable().empty());
        // Drops the relayed entry, so the next row starts without a trace of c1.
        agentsState(model).phoneAsks.clear();
    }
    // A closed card leaves the marked ones.
    w.server.on("POST", kAsks, Reply::json(500, "{}"));
    offer(QStringLiteral("c1"));
    ASSERT_TRUE(agentsState(model).phoneUnreachable().contains(QStringLiteral("c1")));
    closeLoop(model, QStringLiteral("c1"), QStringLiteral("Allowed"), false, false);
    // The marks of closed cards are checked after a tend, which is the regular call that tidies
    // this state.
    agents::tendPhoneAsks(model);
    EXPECT_TRUE(agentsState(model).phoneUnreachable().empty());
}

TEST_F(Phone, AClosedCardIsSettledOnceAndAskOnItsWayIsSettledOnArrival) {
    w.server.on("POST", settlePath("c1"), Reply::json(204, ""));
    addLoop(model, approval(QStringLiteral("c1"), QStringLiteral("ls")));
    offer(QStringLiteral("c1"));
    closeLoop(model, QStringLiteral("c1"), QStringLiteral("Allowed"), false, false);
    // Closing the card sends the settle by itself, with no further call from the test, so the test
    // has to wait for it to arrive.
    ASSERT_TRUE(test::spinUntil([&] { return !settles("c1").empty(); }));
    settle();
    // One settle and no more, with byPhone false because the card was closed here and not by a
    // phone's answer.
    EXPECT_EQ(settles("c1"), (std::vector<QJsonObject>{settled("Allowed", false)}));
    EXPECT_FALSE(agentsState(model).phoneAsks.contains(QStringLiteral("c1")));

    // Closed while the ask call is out: settled once the service has it, with
    // the card's resolution, or "Settled" without one.
    const struct {
        const char* id;
        std::optional<QString> resolution;
        const char* want;
    } rows[] = {{"c2", QStringLiteral("Denied"), "Denied"}, {"c3", std::nullopt, "Settled"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const QString id = QString::fromLatin1(row.id);
        addLoop(model, approval(id, QStringLiteral("ls")));
        w.server.on("POST", settlePath(id), Reply::close());
        // The card is closed inside the server's handler, after the ask was received and before
        // its reply goes out. That puts the close in the middle of the call on every run, without
        // relying on timing.
        w.server.on("POST", kAsks, [&](const FakeHttpServer::Request&) {
            changeLoop(model, id, [&](Loop& l) {
                l.status = LoopStatus::done;
                l.resolution = row.resolution;
            });
            return Reply::json(200, R"({"relayed":true})");
        });
        // The handler above refers to id and row of this round, so the ask has to be over before
        // the round ends; offer waits for that.
        offer(id);
        ASSERT_TRUE(test::spinUntil([&] { return !settles(id).empty(); }));
        settle();
        // A dropped connection is not a reason to settle again.
        EXPECT_EQ(settles(id), (std::vector<QJsonObject>{settled(row.want, false)}));
        EXPECT_FALSE(agentsState(model).phoneAsks.contains(id));
    }
}

TEST_F(Phone, ACardClosedWhileItsTranscriptIsReadIsForgottenUnsent) {
    QTemporaryDir home;
    agentsState(model).agentHome = Url(QUrl::fromLocalFile(home.path()).toString());
    const QString transcript = home.filePath(QStringLiteral(".claude/projects/shop/s-1.jsonl"));
    test::put(transcript, QByteArray("{}\n"));
    addLoop(model, approval(QStringLiteral("c1"), QStringLiteral("ls")));
    agents::offerAskToPhone(model, QStringLiteral("c1"), transcript);
    // No event loop turn runs between the offer and this close, so the card is done before the
    // reading of the transcript can lead to a send.
    closeLoop(model, QStringLiteral("c1"), QStringLiteral("Allowed"), false, false);
    EXPECT_TRUE(test::spinUntil([&] { return !agentsState(model).phoneAsks.contains(QStringLiteral("c1")); }));
    settle();
    // The service never heard of this card, so there is no ask to count and nothing to settle.
    EXPECT_EQ(w.server.count(kAsks), 0);
}

TEST_F(Phone, AnswersAreFetchedOnlyWhileAnAskIsRelayedAndAtMostEveryTwoSeconds) {
    const Timestamp t0 = coreState(model).exactNow;
    // Moves the model's clock by hand, so hours of pace and expiry need no real waiting, and then
    // waits until the fetch that the tick may have started is over.
    const auto tickAt = [&](double seconds) {
        coreState(model).exactNow = t0 + seconds;
        agents::tendPhoneAsks(model);
        ASSERT_TRUE(test::spinUntil([&] { return !agentsState(model).takingPhoneAnswers; }));
        settle();
    };
    // The entries are written straight into the state, which tests the pace without any ask going
    // to the server.
    agentsState(model).phoneAsks[QStringLiteral("waiting")] = PhoneAskState{t0 + 600, false};
    tickAt(0);
    EXPECT_EQ(w.server.count(kAnswers), 0) << "nothing relayed";
    agentsState(model).phoneAsks[QStringLiteral("relayed")] = PhoneAskState{t0 + 600, true};
    // Fetches at 0.5 s. The tick at 0 had nothing relayed and so didn't start the pace, or this
    // one would come too early. The ticks at 1.5 and 2.4 are 1.0 and 1.9 s later and are held
    // back.
    tickAt(0.5);
    tickAt(1.5);
    tickAt(2.4);
    EXPECT_EQ(w.server.count(kAnswers), 1);
    // Exactly 2.0 s after the last fetch, which is enough: the gap includes its limit.
    tickAt(2.5);
    EXPECT_EQ(w.server.count(kAnswers), 2);

    // A fetch still running holds back the next, however long it takes.
    agentsState(model).takingPhoneAnswers = true;
    // It is 7.5 s since the last fetch, so the pace alone would let this one through and the
    // running flag is what stops it.
    coreState(model).exactNow = t0 + 10;
    agents::tendPhoneAsks(model);
    settle();
    EXPECT_EQ(w.server.count(kAnswers), 2);
    agentsState(model).takingPhoneAnswers = false;
    // Just 0.5 s after the tick that was held back, and it fetches. A tick stopped by a running
    // fetch therefore must not restart the pace.
    tickAt(10.5);
    EXPECT_EQ(w.server.count(kAnswers), 3);

    // A failed fetch, and one that gives an unreadable body, end the fetch too.
    w.server.on("GET", kAnswers, Reply::json(500, "{}"));
    tickAt(13);
    answers("[]");
    tickAt(16);
    // Three fetches so far, one at 13 that failed and one at 16 whose body is a list and not an
    // object. The second shows that a failure doesn't stop later fetches.
    EXPECT_EQ(w.server.count(kAnswers), 5);
    EXPECT_FALSE(agentsState(model).takingPhoneAnswers);

    // Without a session the time moves on but nothing is asked.
    saveSecret(model, QString(), Keychain::brenvixSession);
    tickAt(20);
    // Moving the time on keeps a missing session from being looked up on each tick; it is tried
    // again after the usual gap.
    EXPECT_EQ(agentsState(model).phoneAnswersTakenAt, t0 + 20);
    EXPECT_EQ(w.server.count(kAnswers), 5);

    // Expired asks are forgotten, and with them the fetches.
    saveSecret(model, QStringLiteral("abc-session"), Keychain::brenvixSession);
    // An ask is kept up to its expiry, and forgotten once it has passed.
    agentsState(model).phoneAsks.erase(QStringLiteral("relayed"));
    // The remaining entry expires at t0 + 600, the very time of this tick, and is still kept. It
    // isn't relayed, so no fetch runs for it although the session is back.
    tickAt(600);
    EXPECT_TRUE(agentsState(model).phoneAsks.contains(QStringLiteral("waiting")));
    tickAt(600.5);
    EXPECT_TRUE(agentsState(model).phoneAsks.empty());
    tickAt(610);
    EXPECT_EQ(w.server.count(kAnswers), 5);
}

TEST_F(Phone, EachAnswerIsAppliedOrRefusedWithItsReason) {
    using Case = agents::PhoneAnswerOutcome::Case;
    // One character over the detail limit, so the phone saw a cut command and may not allow it.
    const QString longCommand = QString(4001, u'x');
    const struct Row {
        const char* name;
        Loop card;
        const char* answer;
        Case outcome;
        // For a refusal this is the text of the outcome. For an applied answer it is the card's
        // resolution, and an empty one means that the resolution isn't compared.
        const char* text;
    } rows[] = {
        {"allow", approval("a1", "ls"), R"({"kind":"allow"})", Case::applied, "Allowed"},
        {"deny", approval("a2", "ls"), R"({"kind":"deny"})", Case::applied, "Denied"},
        {"always allow", approval("a3", "ls"), R"({"kind":"allowAlways"})", Case::refused,
         "Always allow is only on your computer"},
        {"allow a long command", approval("a4", longCommand), R"({"kind":"allow"})", Case::refused,
         "This one can only be allowed on your computer"},
        {"allow a flagged command", approval("a5", "git push origin main"), R"({"kind":"allow"})", Case::refused,
         "This one can only be allowed on your computer"},
        {"an unknown kind", approval("a6", "ls"), R"({"kind":"maybe"})", Case::refused, "Answer it on your computer"},
        {"answers", question("q1", {"Ship?", "Tag?"}), R"({"kind":"answers","answers":{"Ship?":" Yes\n","Tag?":"No"}})",
         Case::applied, ""},
        {"one answer of two", question("q2", {"Ship?", "Tag?"}), R"({"kind":"answers","answers":{"Ship?":"Yes"}})",
         Case::refused, "Answer it on your computer"},
        {"a blank answer", question("q3", {"Ship?"}), R"({"kind":"answers","answers":{"Ship?":" \n "}})",
         Case::refused, "Answer it on your computer"},
        {"deny on a question", question("q4", {"Ship?"}), R"({"kind":"deny"})", Case::refused, "Answer it on your computer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Raised before it is offered, so an agent is waiting when the answer comes. Each row has
        // its own card id, as the cards and waits of earlier rows stay in the model.
        raise(row.card);
        offer(row.card.id);
        ASSERT_TRUE(agentsState(model).phoneAsks.at(row.card.id).relayed);
        w.server.on("POST", settlePath(row.card.id), Reply::json(204, ""));
        const PhoneAnswer answer = *decodeJson<PhoneAnswer>(QByteArray(row.answer));
        // Called directly and not through a fetch, so the outcome itself can be checked. The
        // outcome is known on return; the settle that follows a closed card goes out afterwards.
        const agents::PhoneAnswerOutcome outcome = agents::applyPhoneAnswer(model, row.card.id, answer);
        settle();
        EXPECT_EQ(outcome.kind, row.outcome);
        const Loop* card = findLoop(model, row.card.id);
        ASSERT_TRUE(card);
        if (row.outcome == Case::applied) {
            EXPECT_EQ(card->status, LoopStatus::done);
            if (*row.text) {
                EXPECT_EQ(card->resolution, QString::fromUtf8(row.text));
            }
            // Closing the card told the service that the phone's answer ended it.
            ASSERT_TRUE(test::spinUntil([&] { return !settles(row.card.id).empty(); }));
            // The first settle has to carry byPhone, since this is how the service learns that its
            // own answer ended the card.
            EXPECT_EQ(settles(row.card.id).front()["byPhone"], true);
            EXPECT_EQ(settles(row.card.id).front()["resolution"], card->resolution.value_or(QString()));
            // The last wait belongs to this row's card, and the agent must have its decision as
            // soon as the answer is applied.
            EXPECT_TRUE(waits.back().isReady());
            // The note that an answer came from the phone must be gone once the card is closed, or
            // a later close could be told to the service as the phone's.
            EXPECT_TRUE(agentsState(model).answeredFromPhone.empty());
        } else {
            EXPECT_EQ(outcome.text, QString::fromUtf8(row.text));
            // A refused answer must not cost the user the question: the card stays open and can
            // still be answered at the computer.
            EXPECT_EQ(card->status, LoopStatus::open) << "the agent keeps waiting";
            EXPECT_TRUE(agents::isAsking(model, row.card.id));
        }
    }
    // Position 6 is the seventh row, "answers", so a row added before it shifts this index. The
    // isReady check keeps a missing decision from being waited for.
    const std::optional<AgentDecision> answered = waits[6].isReady() ? test::finish(std::move(waits[6])) : std::nullopt;
    ASSERT_TRUE(answered);
    // The answer sent as " Yes\n" reaches the agent as "Yes", so the white space around it is
    // trimmed before the decision is made.
    EXPECT_EQ(*answered, AgentDecision::answers({{"Ship?", "Yes"}, {"Tag?", "No"}}));
}

TEST_F(Phone, AFetchAppliesWhatItCanAndSettlesTheRest) {
    raise(approval("a1", "ls"));
    offer("a1");
    // Waits on the user, but was never put to the phone.
    raise(approval("hidden", "ls"));
    // Already closed with a resolution of its own, which is what the service must be told when a
    // late answer comes in.
    addLoop(model, [] {
        Loop done = approval("gone", "ls");
        done.status = LoopStatus::done;
        done.resolution = QStringLiteral("Left for the terminal");
        return done;
    }());
    // Each settle call is dropped without a reply, so the exact counts below also show that a
    // settle isn't sent a second time.
    for (const char* id : {"a1", "hidden", "gone", "nobody"})
        w.server.on("POST", settlePath(QString::fromLatin1(id)), Reply::close());
    // Eight entries: two for a1, one with no kind, then hidden, gone and nobody, and two ids unfit
    // for a path. Five of them lead to a settle: two for a1 and one each for hidden, gone and
    // nobody.
    answers(R"({"answers":[{"id":"a1","answer":{"kind":"allow"}},{"id":"a1","answer":{"kind":"deny"}},)"
            R"({"id":"x","answer":{}},{"id":"hidden","answer":{"kind":"allow"}},)"
            R"({"id":"gone","answer":{"kind":"deny"}},{"id":"nobody","answer":{"kind":"deny"}},)"
            R"({"id":"..","answer":{"kind":"deny"}},{"id":"a/b","answer":{"kind":"deny"}}]})");
    take();
    ASSERT_TRUE(test::spinUntil([&] {
        return settles("a1").size() + settles("hidden").size() + settles("gone").size() + settles("nobody").size() == 5;
    }));
    settle();
    EXPECT_FALSE(agentsState(model).takingPhoneAnswers);
    // The first answer closed the card; the second found nobody waiting (the
    // two calls may arrive in either order).
    const std::vector<QJsonObject> first = settles("a1");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(std::ranges::find(first, settled("Allowed", true)), first.end());
    // The second answer was a deny, yet its settle says "Allowed": the card's own resolution
    // counts, and byPhone is false because this answer ended nothing.
    EXPECT_NE(std::ranges::find(first, settled("Allowed", false)), first.end());
    EXPECT_EQ(findLoop(model, "hidden")->status, LoopStatus::open);
    // An agent does wait on this card, but it was not offered, so an answer from the phone is
    // refused and the card stays open.
    EXPECT_EQ(settles("hidden"), (std::vector<QJsonObject>{settled("Answer it on your computer", false)}));
    EXPECT_EQ(settles("gone"), (std::vector<QJsonObject>{settled("Left for the terminal", false)}));
    EXPECT_EQ(settles("nobody"), (std::vector<QJsonObject>{settled("It isn't waiting any more", false)}));
    // The entry of a1 went when its card closed; answers for the other ids must not create
    // entries.
    EXPECT_TRUE(agentsState(model).phoneAsks.empty());
    // Ids that would name another resource are settled nowhere.
    for (const FakeHttpServer::Request& r : w.server.requests())
        EXPECT_TRUE(r.path == kAnswers || r.path == kAsks || (r.path.endsWith(u"/settle") && !r.path.contains(u"/b/")))
            << r.path.toStdString();
    // With ".." as the id, the settle path would resolve from asks/../settle to this address,
    // outside the asks.
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/agents/settle")), 0);
}

TEST_F(Phone, ARaisedApprovalIsOfferedAndThePhonesAnswerReachesTheAgent) {
    w.server.on("POST", settlePath("C1"), Reply::json(204, ""));
    const QByteArray body =
        R"({"hook_event_name":"PermissionRequest","session_id":"s-9","cwd":"/home/ann/shop","tool_name":"Bash",)"
        R"("tool_input":{"command":"npm test"}})";
    // Shared with the coroutine, which writes the reply once the agent's wait is over; until then
    // the optional is empty.
    auto reply = std::make_shared<std::optional<QByteArray>>();
    bool ended = false;
    // Captures nothing and takes everything as parameters. Those are copied into the coroutine's
    // frame, while captures would live in the lambda object.
    auto hook = [](ModelPointer m, QByteArray b, std::shared_ptr<std::optional<QByteArray>> out,
                   bool* done) -> QCoro::Task<> {
        *out = co_await agents::answerHookEvent(m, std::move(b), LoopSource::claudeCode, CancelToken());
        *done = true;
    };
    // The task has to be kept while the hook waits. The flag it points to is declared earlier and
    // so outlives it.
    QCoro::Task<> running = hook(ModelPointer(&model), body, reply, &ended);
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kAsks) == 1; }));
    // The model makes the id of a card raised by a hook, so the test learns it from the ask and
    // builds the answer and the settle path with it.
    const QString id = lastPut()["ask"].toObject()["id"].toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(lastPut()["ask"].toObject()["kind"], "approval");
    EXPECT_EQ(lastPut()["ask"].toObject()["detail"], "npm test");
    // The server counts the request before the model has read the reply. Without this wait the
    // tend below could find the ask unrelayed and fetch nothing.
    ASSERT_TRUE(test::spinUntil([&] {
        return agentsState(model).phoneAsks.contains(id) && agentsState(model).phoneAsks.at(id).relayed;
    }));

    w.server.on("POST", settlePath(id), Reply::json(204, ""));
    answers(QByteArray(R"({"answers":[{"id":")") + id.toUtf8() + R"(","answer":{"kind":"allow"}}]})");
    // Five seconds on is past the two-second gap, so the next tend is free to fetch.
    coreState(model).exactNow = coreState(model).exactNow + 5;
    agents::tendPhoneAsks(model);
    ASSERT_TRUE(test::spinUntil([&] { return ended; }));
    ASSERT_TRUE(*reply);
    // The whole way round: the phone's allow closes the card, which ends the wait, which lets the
    // hook answer the agent in its own format.
    EXPECT_TRUE((*reply)->contains(R"("behavior":"allow")")) << (*reply)->constData();
    EXPECT_EQ(findLoop(model, id)->status, LoopStatus::done);
    ASSERT_TRUE(test::spinUntil([&] { return !settles(id).empty(); }));
    EXPECT_EQ(settles(id), (std::vector<QJsonObject>{settled("Allowed", true)}));
    EXPECT_EQ(w.server.count(kAsks), 1);
}

// The ask carries the work of the session's last turn, read from Claude
// Code's transcript.
TEST_F(Phone, TheAskCarriesTheTurnReadFromTheTranscript) {
    QTemporaryDir home;
    agentsState(model).agentHome = Url(QUrl::fromLocalFile(home.path()).toString());
    const QString transcript = home.filePath(QStringLiteral(".claude/projects/shop/s-9.jsonl"));
    QFile fixture(QStringLiteral(BRENVIX_TESTS_DIR "/agents/fixtures/failing-turn.jsonl"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The transcript is laid out under the agent home set above, named after the session that the
    // hook body gives.
    test::put(transcript, fixture.readAll());
    const QByteArray body =
        R"({"hook_event_name":"PermissionRequest","session_id":"s-9","cwd":"/home/ann/shop","tool_name":"Bash",)"
        R"("tool_input":{"command":"npm test"},"transcript_path":")" + transcript.toUtf8() + R"("})";
    auto hook = [](ModelPointer m, QByteArray b) -> QCoro::Task<> {
        co_await agents::answerHookEvent(m, std::move(b), LoopSource::claudeCode, CancelToken());
    };
    QCoro::Task<> running = hook(ModelPointer(&model), body);
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kAsks) == 1; }));
    EXPECT_EQ(lastPut()["ask"].toObject()["work"].toObject()["files"], QJsonArray{QStringLiteral("parse.ts")});
    // Nobody answers this card, so the hook would still be waiting at the end of the test; giving
    // up the waits lets it finish.
    agents::giveUpAgentWaits(model);
}

} // namespace
} // namespace brx::phoneasks
