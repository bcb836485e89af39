// A coding agent's card relayed to the user's own Slack conversation while
// the user is away, and the user's replies in its thread: the message, when
// it goes and where, the replies read as answers, and the settlement told in
// the thread, on a model whose Slack is a fake server and whose clock is
// fake.

#include "slack/AgentRelay.h"
#include "agents/AgentAsks.h"
#include "agents/AgentReviews.h"
#include "agents/AgentWaits.h"
#include "agents/HookHandlers.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "slack/AgentRelayReplies.h"
#include "slack/SlackConnection.h"
#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSlack.h"
#include "tests/support/GoldenText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/UnsureAnswers.h"
#include "ui/Notifier.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::agent_relay {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using K = Loop::Kind;

const QString kPost = QStringLiteral("/slack/api/chat.postMessage");
const QString kList = QStringLiteral("/slack/api/conversations.list");
const QString kHistory = QStringLiteral("/slack/api/conversations.history");
const QString kRelayTs = QStringLiteral("1718186400.000100");
const QString kSigned = QStringLiteral("\n_\u2014 Brenvix_");

AgentQuestion question(const QString& text, const QStringList& labels, bool multi = false,
                       const QList<std::optional<QString>>& descriptions = {}) {
    AgentQuestion q;
    q.question = text;
    q.multiSelect = multi;
    for (qsizetype i = 0; i < labels.size(); ++i)
        q.options.push_back({labels[i], i < descriptions.size() ? descriptions[i] : std::nullopt});
    return q;
}

Loop agentCard(const QString& id, K kind, const QString& title, std::optional<QString> detail,
               const QString& tool = QStringLiteral("Bash"), std::optional<AgentQuestionList> questions = {}) {
    Loop card = test::loop(id, kind, Loop::Source::claudeCode);
    card.counterpart = QStringLiteral("Claude Code");
    card.why = QStringLiteral("shop");
    card.title = title;
    AgentRef ref;
    ref.sessionId = QStringLiteral("s-1");
    ref.tool = tool;
    ref.detail = std::move(detail);
    ref.questions = std::move(questions);
    card.agent = ref;
    return card;
}

TEST(AgentRelayMessage, FormsAreGolden) {
    const QString longTurn = QString(599, u'a') + u' ' + QString(100, u'b');
    Loop escapedHead = agentCard("c", K::approval, QStringLiteral("Wants to edit a file"), std::nullopt,
                                 QStringLiteral("Edit"));
    escapedHead.counterpart = QStringLiteral("A & <B>");
    escapedHead.why = QString();
    Loop bareTurn = agentCard("w", K::waiting, QStringLiteral("Finished"), std::nullopt, QStringLiteral("Stop"));
    bareTurn.counterpart = QStringLiteral("Codex");
    bareTurn.why = QString();
    const struct {
        const char* name;
        Loop card;
        QStringList golden;
    } cases[] = {
        {"a finished turn: blank lines dropped, escaped",
         agentCard("w", K::waiting, QStringLiteral("Finished"),
                   QStringLiteral("All tests pass.\n\n\r\nPushed <fix> & done\u2028ok"), QStringLiteral("Stop")),
         {"*Claude Code* in *shop* finished:", "> All tests pass.", "> Pushed &lt;fix&gt; &amp; done", "> ok",
          "Reply in this thread with your next prompt.", "_\u2014 Brenvix_"}},
        {"a long turn: 600 characters, trimmed, and an ellipsis",
         agentCard("w", K::waiting, QStringLiteral("Finished"), longTurn, QStringLiteral("Stop")),
         {"*Claude Code* in *shop* finished:", "> " + QString(599, u'a') + u'\u2026',
          "Reply in this thread with your next prompt.", "_\u2014 Brenvix_"}},
        {"a turn without detail or project",
         bareTurn,
         {"*Codex* finished.", "Reply in this thread with your next prompt.", "_\u2014 Brenvix_"}},
        {"one single-select question",
         agentCard("q", K::question, QStringLiteral("Pick"), std::nullopt, QStringLiteral("AskUserQuestion"),
                   AgentQuestionList{question("Pick one & go", {"A", "B <b>", "C"}, false,
                                              {QStringLiteral("First"), QString()})}),
         {"*Claude Code* in *shop* asks:", "*Pick one &amp; go*", "    1. A \u2014 First", "    2. B &lt;b&gt; \u2014 ",
          "    3. C", "Reply with a number, or your own words.", "_\u2014 Brenvix_"}},
        {"two questions, numbered",
         agentCard("q", K::question, QStringLiteral("2 questions"), std::nullopt, QStringLiteral("AskUserQuestion"),
                   AgentQuestionList{question("Port?", {"8080", "5173"}), question("Tools?", {"lint"}, true)}),
         {"*Claude Code* in *shop* asks:", "1. *Port?*", "    1. 8080", "    2. 5173", "2. *Tools?*", "    1. lint",
          "Answer each on its own line, with an option's number or your own words.", "_\u2014 Brenvix_"}},
        {"a review request with its detail, multi-select",
         agentCard("r", K::question, QStringLiteral("Ship?"), QStringLiteral("Check <this>\n\nand that"),
                   QStringLiteral("request_review"), AgentQuestionList{question("Ship it?", {"Yes", "No"}, true)}),
         {"*Claude Code* in *shop* asks you to review:", "> Check &lt;this&gt;", "> and that", "*Ship it?*",
          "    1. Yes", "    2. No", "Reply with one or more numbers, or your own words.", "_\u2014 Brenvix_"}},
        {"a permission request: fences replaced, escaped, credentials masked",
         agentCard("p", K::approval, QStringLiteral("Wants to write notes.sh"),
                   QStringLiteral("grep -c '<a>' ```x``` & export API_TOKEN=abc123 && echo -H 'Authorization: Bearer t'"),
                   QStringLiteral("Write")),
         {"*Claude Code* in *shop* wants to write notes.sh:",
          "```grep -c '&lt;a&gt;' \u02CB\u02CB\u02CBx\u02CB\u02CB\u02CB &amp; export API_TOKEN=\u2022\u2022\u2022 &amp;&amp; echo -H "
          "\u2022\u2022\u2022```",
          "Reply *yes* to allow or *no* to deny.", "_\u2014 Brenvix_"}},
        {"a dangerous command: only at the computer",
         agentCard("p", K::approval, QStringLiteral("Wants to run rm"), QStringLiteral("rm -rf ~/")),
         {"*Claude Code* in *shop* wants to run rm:", "```rm -rf ~/```",
          "This one can only be allowed at your computer. Reply *no* to deny it.", "_\u2014 Brenvix_"}},
        {"no detail and no project: an escaped head and a full stop",
         escapedHead,
         {"*A &amp; &lt;B&gt;* wants to edit a file.", "Reply *yes* to allow or *no* to deny.", "_\u2014 Brenvix_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::expectLines(slack::agentRelayMessage(c.card), c.golden);
    }
}

// Of a command far longer than the message shows, what it shows is masked
// and cut like a short one's.
TEST(AgentRelayMessage, ALongCommandIsMaskedWhereItShows) {
    const QString command = QStringLiteral("curl -H 'Authorization: Bearer abc' ") + QString(70000, u'x') +
                            QStringLiteral(" --token tail");
    const Loop card = agentCard("p", K::approval, QStringLiteral("Wants to write run.sh"), command,
                                QStringLiteral("Write"));
    const QStringList lines = slack::agentRelayMessage(card).split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("```curl -H \u2022\u2022\u2022 ") + QString(500 - 12, u'x') +
                            QStringLiteral("\u2026```"));
}

TEST(AgentRelayAnswers, ReadsTheReplyTable) {
    const AgentQuestionList none;
    const AgentQuestionList single{question("Which?", {"A", "B", "C"})};
    const AgentQuestionList multi{question("Which ones?", {"A", "B", "C"}, true)};
    const AgentQuestionList two{question("Port?", {"8080", "5173"}), question("Name?", {"api", "web"})};
    const auto answers = [](std::initializer_list<std::pair<const QString, QString>> byQuestion) {
        return std::optional<AgentDecision>(AgentDecision::answers(TextMap<QString>(byQuestion)));
    };
    const std::optional<AgentDecision> allow = AgentDecision::allow();
    const std::optional<AgentDecision> deny = AgentDecision::deny();
    const std::optional<AgentDecision> unread;
    const struct {
        const char* text;
        const AgentQuestionList& questions;
        std::optional<AgentDecision> decision;
    } rows[] = {
        {"yes.", none, allow},
        {"Y", none, allow},
        {"  go ahead!  ", none, allow},
        {"\xF0\x9F\x91\x8D", none, allow},
        {":+1:", none, allow},
        {"NO", none, deny},
        {"Nope", none, deny},
        {":thumbsdown:", none, deny},
        {"maybe", none, unread},
        {"yes please", none, unread},
        {"2", single, answers({{"Which?", "B"}})},
        {"+2", single, answers({{"Which?", "B"}})},
        {"b", single, answers({{"Which?", "B"}})},
        {"2, 3", single, unread},
        {"4", single, unread},
        {"0", single, unread},
        {"99999999999999999999", single, unread},
        {"2 please", single, answers({{"Which?", "2 please"}})},
        {"2.", single, answers({{"Which?", "2."}})},
        {"   ", single, unread},
        {"3 1", multi, answers({{"Which ones?", "A, C"}})},
        {"1,3", multi, answers({{"Which ones?", "A, C"}})},
        {"1 3 3", multi, answers({{"Which ones?", "A, C"}})},
        {"2", two, unread},
        {"1\n\n  web  ", two, answers({{"Port?", "8080"}, {"Name?", "web"}})},
        {"2\r\nmy own", two, answers({{"Port?", "5173"}, {"Name?", "my own"}})},
        // A number is an option's number, never a label.
        {"5173\nweb", two, unread},
        {"1\n2\n3", two, unread},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(slack::parseRelayAnswer(QString::fromUtf8(row.text), row.questions), row.decision);
    }
}

// A model connected to Slack as U1, whose own conversation D9 the partners
// name and Slack confirms, with relaying when away switched on.
struct RelayWorld : test::SlackMessageWorld {
    RelayWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.slackWhenAway = true;
        });
        listState(*model).notifier->deliver = [](const Notifier::Notification&) {};
        agentsState(*model).secondsIdle = [this] { return idle; };
        sourcesState(*model).slackDMPartners = {{QStringLiteral("D9"), QStringLiteral("U1")}};
        sourcesState(*model).slackNames = {{QStringLiteral("U2"), QStringLiteral("Bo")}};
        server.on("GET", test::kConversationsInfo, [this](const FakeHttpServer::Request& r) {
            const QString channel = r.query.queryItemValue(QStringLiteral("channel"));
            const QByteArray user = ownUser.value(channel, "U2");
            return Reply::json(200, R"({"ok":true,"channel":{"id":")" + channel.toUtf8() + R"(","is_im":true,"user":")" +
                                        user + "\"}}");
        });
        server.on("GET", kList, Reply::json(200, R"({"ok":true,"channels":[]})"));
        server.on("POST", kPost, [this](const FakeHttpServer::Request& r) {
            if (r.json().contains(QStringLiteral("thread_ts")))
                return threadReply;
            return relayReply;
        });
    }
    ~RelayWorld() {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("xoxp-world-secret"), std::string::npos) << line;
    }

    std::vector<FakeHttpServer::Request> posts(bool inThread) const {
        std::vector<FakeHttpServer::Request> found;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == kPost && r.json().contains(QStringLiteral("thread_ts")) == inThread)
                found.push_back(r);
        return found;
    }
    QStringList threadTexts() const {
        QStringList texts;
        for (const FakeHttpServer::Request& r : posts(true))
            texts.append(r.json().value(QStringLiteral("text")).toString());
        return texts;
    }
    void relayNow(const QString& id) {
        test::finishEndingDueWaits([](AppModel& m, QString id) -> QCoro::Task<bool> {
            co_await slack::relayToSlack(m, id);
            co_return true;
        }(*model, id), world.clock);
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Waits until the thread holds `count` replies.
    bool threadHas(qsizetype count) {
        return test::spinUntil([&] { return qsizetype(posts(true).size()) >= count; }) &&
               qsizetype(posts(true).size()) == count;
    }
    // The user's own reply in the thread of `thread`.
    static SlackMessageEvent reply(const QString& text, std::optional<QString> thread = kRelayTs,
                                   const QString& channel = QStringLiteral("D9")) {
        SlackMessageEvent e =
            test::slackMessage(channel, QStringLiteral("im"), QStringLiteral("1718190000.000200"), text);
        e.user = QStringLiteral("U1");
        e.threadTs = std::move(thread);
        return e;
    }
    bool take(const QString& text, std::optional<QString> thread = kRelayTs) {
        return slack::handleRelayReply(*model, reply(text, std::move(thread)));
    }
    // A relay record of `id` held as if posted.
    void held(const QString& id, std::optional<AgentQuestionList> questions = {}, bool nextPrompt = false) {
        AgentRelay relay;
        relay.channel = QStringLiteral("D9");
        relay.ts = kRelayTs;
        relay.questions = std::move(questions);
        relay.nextPrompt = nextPrompt;
        relay.askedAt = now();
        coreState(*model).agentRelays[id] = relay;
    }
    // The decision an agent waiting on `id` gets.
    struct Waiter {
        bool ended = false;
        std::optional<AgentDecision> decision;
    };
    std::shared_ptr<Waiter> waitOn(const QString& id) {
        auto waiter = std::make_shared<Waiter>();
        waits.push_back([](AppModel& m, QString id, std::shared_ptr<Waiter> w) -> QCoro::Task<> {
            w->decision = co_await agents::waitForDecision(m, id, /*closesOnExpiry=*/false);
            w->ended = true;
        }(*model, id, waiter));
        return waiter;
    }

    double idle = 300;
    QMap<QString, QByteArray> ownUser{{QStringLiteral("D9"), "U1"}};
    Reply relayReply = Reply::json(200, R"({"ok":true,"ts":")" + kRelayTs.toUtf8() + "\"}");
    Reply threadReply = Reply::json(200, R"({"ok":true,"ts":"1718186500.000100"})");
    std::vector<QCoro::Task<>> waits;
    test::LogCapture log;
};

// When the user counts as away: idle 90 s at the card, or still 90 s after
// it; one look, no more; never without a reading of idle time.
TEST(AgentRelay, GoesOnlyWhenTheUserIsAway) {
    const struct {
        const char* name;
        double atRaise;
        std::optional<double> atLook; // none: no reading of idle time
        bool posted;
    } rows[] = {
        {"idle 5 minutes: at once", 300, 300, true},
        {"just at the threshold", 90, 90, true},
        {"typed within 90 s", 30, 60, false},
        {"gone since the card came", 10, 100, true},
        {"no idle time", 0, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RelayWorld w;
        w.idle = row.atRaise;
        if (!row.atLook) agentsState(*w.model).secondsIdle = nullptr;
        addLoop(*w.model, agentCard("agent:s-1:A", K::approval, QStringLiteral("Wants to run ls"),
                                    QStringLiteral("ls")));
        slack::relayWhenAway(*w.model, QStringLiteral("agent:s-1:A"));
        w.settle();
        const bool atOnce = row.atRaise >= 90 && row.atLook;
        if (atOnce) {
            ASSERT_TRUE(test::spinUntil([&] { return w.posts(false).size() == 1; }));
        } else {
            EXPECT_TRUE(w.posts(false).empty());
        }
        w.idle = row.atLook.value_or(0);
        w.world.clock.advance(90);
        w.settle();
        if (row.posted) {
            ASSERT_TRUE(test::spinUntil([&] { return w.posts(false).size() == 1; }));
        }
        // The user who leaves later is not asked again.
        w.idle = 600;
        w.world.clock.advance(120);
        w.settle();
        EXPECT_EQ(w.posts(false).size(), row.posted ? 1u : 0u);
        if (!row.posted) {
            EXPECT_EQ(w.world.clock.pendingWaits(), 0);
        }
    }
}

TEST(AgentRelay, NothingStartsUnlessSetUp) {
    const struct {
        const char* name;
        std::function<void(RelayWorld&)> change;
    } rows[] = {
        {"off",
         [](RelayWorld& w) {
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.slackWhenAway = false; });
         }},
        {"no token", [](RelayWorld& w) { sourcesState(*w.model).setSecrets({}); }},
        {"no identity", [](RelayWorld& w) { sourcesState(*w.model).slackIdentity.reset(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RelayWorld w;
        row.change(w);
        addLoop(*w.model, agentCard("agent:s-1:A", K::approval, QStringLiteral("Wants to run ls"),
                                    QStringLiteral("ls")));
        slack::relayWhenAway(*w.model, QStringLiteral("agent:s-1:A"));
        w.settle();
        w.world.clock.advance(90);
        w.settle();
        EXPECT_TRUE(w.server.requests().empty());
        EXPECT_EQ(w.world.clock.pendingWaits(), 0);
    }
}

// The conversation is the user's own only when Slack says so; a partner
// entry that names the user for someone else's conversation gets no post.
TEST(AgentRelay, PostsOnlyIntoTheUsersOwnConversation) {
    const QString id = QStringLiteral("agent:s-1:A");
    {
        RelayWorld w;
        w.ownUser[QStringLiteral("D9")] = "U2";
        addLoop(*w.model,
                agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        w.relayNow(id);
        EXPECT_TRUE(w.posts(false).empty());
        EXPECT_FALSE(sourcesState(*w.model).ownDMChannel);
        EXPECT_FALSE(coreState(*w.model).agentRelays.contains(id));
    }
    {
        // Checked once; the conversation is remembered for the next card.
        RelayWorld w;
        addLoop(*w.model,
                agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        addLoop(*w.model, agentCard("agent:s-1:B", K::approval, QStringLiteral("Wants to run pwd"),
                                    QStringLiteral("pwd")));
        // Another computer holds Slack: the lease is asked again at once.
        sourcesState(*w.model).setSlackHeldBy(QStringLiteral("Work Mac"));
        sourcesState(*w.model).slackLeaseCheckedAt = w.now();
        w.relayNow(id);
        EXPECT_FALSE(sourcesState(*w.model).slackLeaseCheckedAt);
        w.relayNow(QStringLiteral("agent:s-1:B"));
        EXPECT_EQ(sourcesState(*w.model).ownDMChannel, u"D9");
        EXPECT_EQ(w.server.count(test::kConversationsInfo), 1);
        ASSERT_EQ(w.posts(false).size(), 2u);
        const QJsonObject first = w.posts(false)[0].json();
        EXPECT_EQ(first.value("channel").toString(), u"D9");
        EXPECT_EQ(first.value("text").toString(), slack::agentRelayMessage(*findLoop(*w.model, id)));
        const AgentRelay& relay = coreState(*w.model).agentRelays.at(id);
        EXPECT_EQ(relay.channel, u"D9");
        EXPECT_EQ(relay.ts, kRelayTs);
        EXPECT_FALSE(relay.nextPrompt);
        EXPECT_EQ(relay.askedAt.seconds, w.now().seconds);
        // Relayed once while its record is held.
        w.relayNow(id);
        EXPECT_EQ(w.posts(false).size(), 2u);
    }
}

// A post whose connection dropped after Slack read it is not sent again: the
// conversation is read back, and the record keeps the post's ts.
TEST(AgentRelay, ADroppedPostGoesOnceAndIsReadBack) {
    const QString id = QStringLiteral("agent:s-1:A");
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found ? "found in the conversation" : "not found");
        RelayWorld w;
        w.relayReply = Reply::close();
        addLoop(*w.model,
                agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        const QString text = slack::agentRelayMessage(*findLoop(*w.model, id));
        const QString ts = w.tsAgo(-1);
        QJsonObject message{{"ts", ts}, {"user", "U1"}, {"text", text}};
        const QJsonArray messages = found ? QJsonArray{message} : QJsonArray{};
        w.server.on("GET", kHistory,
                    Reply::json(200, QJsonDocument(QJsonObject{{"ok", true}, {"messages", messages}})
                                         .toJson(QJsonDocument::Compact)));
        w.relayNow(id);
        EXPECT_EQ(w.posts(false).size(), 1u);
        EXPECT_EQ(w.server.count(kHistory), 1);
        EXPECT_EQ(coreState(*w.model).agentRelays.contains(id), found);
        if (found) {
            EXPECT_EQ(coreState(*w.model).agentRelays.at(id).ts, ts);
        }
        w.relayNow(id);
        EXPECT_EQ(w.posts(false).size(), found ? 1u : 2u);
    }
}

// A post whose answer says nothing sure of it, read back by a look that
// fails in any way: the record stays, and the card is never posted again.
// A post Slack took without a time stamp is not posted again either.
TEST(AgentRelay, AnUnsurePostWhoseLookFailsIsNeverPostedAgain) {
    const QString id = QStringLiteral("agent:s-1:A");
    const auto run = [&](const char* name, const Reply& post, const Reply& look) {
        SCOPED_TRACE(name);
        RelayWorld w;
        w.relayReply = post;
        w.server.on("GET", kHistory, look);
        addLoop(*w.model, agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        w.relayNow(id);
        EXPECT_TRUE(coreState(*w.model).agentRelays.contains(id));
        w.relayNow(id);
        EXPECT_EQ(w.posts(false).size(), 1u);
    };
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"ok":true})"))
        run(look.name, Reply::close(), look.reply);
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"ok":true})"))
        run(answer.name, answer.reply, Reply::close());
}

// Slack keeps the relay's text in its own form (a bare address as a link,
// "&" and ">" escaped): a dropped post is found all the same, its ts
// kept, and nothing goes again.
TEST(AgentRelay, ADroppedPostIsFoundInTheFormSlackKeepsIt) {
    const QString id = QStringLiteral("agent:s-1:A");
    RelayWorld w;
    test::FakeSlack slack(w.server, QStringLiteral("/slack/api"), QStringLiteral("U1"), w.world.clock);
    slack.postEnds = Reply::Behaviour::close;
    addLoop(*w.model, agentCard(id, K::approval, QStringLiteral("Wants to fetch the report"),
                                QStringLiteral("curl -s 'https://api.acme.io/v1/report?a=1&b=2' > out.txt")));
    w.relayNow(id);
    const auto ours = [&] { return slack.messagesBy(QStringLiteral("D9"), QStringLiteral("U1")); };
    ASSERT_EQ(ours().size(), 1u);
    EXPECT_TRUE(ours().front().text.contains(u"curl -s '<https://api.acme.io/v1/report?a=1&amp;b=2>' &gt; out.txt"))
        << ours().front().text.toStdString();
    ASSERT_TRUE(coreState(*w.model).agentRelays.contains(id));
    EXPECT_EQ(coreState(*w.model).agentRelays.at(id).ts, ours().front().ts);
    w.relayNow(id);
    EXPECT_EQ(ours().size(), 1u);
}

TEST(AgentRelay, TheThirtyFirstRelayDropsTheOldest) {
    RelayWorld w;
    for (int i = 0; i < 30; ++i) {
        AgentRelay old;
        old.channel = QStringLiteral("D9");
        old.ts = QString::number(i);
        old.askedAt = Timestamp{w.now().seconds - 1000 + i};
        coreState(*w.model).agentRelays[QStringLiteral("old-%1").arg(i, 2, 10, QChar(u'0'))] = old;
    }
    const QString id = QStringLiteral("agent:s-1:A");
    addLoop(*w.model, agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
    w.relayNow(id);
    const TextMap<AgentRelay>& relays = coreState(*w.model).agentRelays;
    EXPECT_EQ(relays.size(), 30u);
    EXPECT_TRUE(relays.contains(id));
    EXPECT_FALSE(relays.contains(QStringLiteral("old-00")));
    EXPECT_TRUE(relays.contains(QStringLiteral("old-01")));
}

// The settlement goes into the thread once, with its full stop and the
// signature, also when its connection drops; a card closed while its message
// was on the way is settled as soon as the message is in.
TEST(AgentRelay, TheThreadHearsTheSettlementOnce) {
    const QString id = QStringLiteral("agent:s-1:A");
    {
        RelayWorld w;
        w.threadReply = Reply::close();
        addLoop(*w.model,
                agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        w.relayNow(id);
        closeLoop(*w.model, id, QStringLiteral("Allowed"), /*undoable=*/false, /*toast=*/false);
        closeLoop(*w.model, id, QStringLiteral("Denied"), /*undoable=*/false, /*toast=*/false);
        agents::settleAgentRelay(*w.model, id, QStringLiteral("Denied"));
        ASSERT_TRUE(w.threadHas(1));
        w.settle();
        EXPECT_EQ(w.threadTexts(), QStringList{"Allowed." + kSigned});
        EXPECT_EQ(w.posts(true)[0].json().value("thread_ts").toString(), kRelayTs);
        EXPECT_EQ(coreState(*w.model).agentRelays.at(id).settled, u"Allowed");
    }
    {
        RelayWorld w;
        addLoop(*w.model,
                agentCard(id, K::approval, QStringLiteral("Wants to run ls"), QStringLiteral("ls")));
        w.server.on("POST", kPost, [&](const FakeHttpServer::Request& r) {
            if (!r.json().contains(QStringLiteral("thread_ts")))
                closeLoop(*w.model, id, QStringLiteral("Marked done"), /*undoable=*/false, /*toast=*/false);
            return w.relayReply;
        });
        w.relayNow(id);
        ASSERT_TRUE(w.threadHas(1));
        EXPECT_EQ(w.threadTexts(), QStringList{"Marked done." + kSigned});
    }
}

// The road of one ask: the agent's permission request relayed, answered
// "yes." in its thread, allowed, and the thread told; a late reply is told
// once that the card was settled.
TEST(AgentRelay, AReplyInTheThreadAnswersTheAgentsHook) {
    RelayWorld w;
    auto reply = std::make_shared<std::optional<QByteArray>>();
    auto ended = std::make_shared<bool>(false);
    w.waits.push_back([](ModelPointer m, std::shared_ptr<std::optional<QByteArray>> out,
                         std::shared_ptr<bool> done) -> QCoro::Task<> {
        // Built before the await: GCC 12 miscompiles literals inside one.
        QByteArray body = R"({"hook_event_name":"PermissionRequest","session_id":"s-1","cwd":"/home/ann/shop",)"
                          R"("tool_name":"Bash","tool_input":{"command":"npm test"}})";
        *out = co_await agents::answerHookEvent(m, std::move(body), LoopSource::claudeCode, CancelToken());
        *done = true;
    }(ModelPointer(w.model.get()), reply, ended));
    ASSERT_TRUE(test::spinUntil([&] { return w.posts(false).size() == 1; }));
    const TextMap<AgentRelay>& relays = coreState(*w.model).agentRelays;
    ASSERT_TRUE(test::spinUntil([&] { return !relays.empty() && relays.begin()->second.ts == kRelayTs; }));
    const QString id = coreState(*w.model).agentRelays.begin()->first;
    EXPECT_TRUE(id.startsWith(u"agent:s-1:"));
    EXPECT_TRUE(w.posts(false)[0].json().value("text").toString().startsWith(u"*Claude Code* in *shop* "));

    // The dispatch of the user's own messages offers the reply first.
    const SlackHandling handling = w.run(slack::handleSlackEvent(*w.model, RelayWorld::reply(QStringLiteral("yes."))));
    (void)handling;
    ASSERT_TRUE(test::spinUntil([&] { return *ended; }));
    ASSERT_TRUE(*reply);
    EXPECT_TRUE((*reply)->contains(R"("behavior":"allow")")) << (*reply)->toStdString();
    ASSERT_TRUE(w.threadHas(1));
    EXPECT_EQ(w.threadTexts().back(), "Allowed." + kSigned);

    EXPECT_TRUE(w.take(QStringLiteral("ok")));
    EXPECT_TRUE(w.take(QStringLiteral("ok")));
    ASSERT_TRUE(w.threadHas(2));
    w.settle();
    EXPECT_EQ(w.threadTexts(), (QStringList{"Allowed." + kSigned, "Already settled: Allowed." + kSigned}));
}

// A review an agent asks for goes to the user's own conversation once, as a
// review, also when the post's connection drops after Slack read it; a
// later call of the same review posts nothing more, and the reply in the
// thread is the answer that call hands back.
TEST(AgentRelay, AReviewRequestGoesOnceAndItsThreadAnswersIt) {
    const QString id = QStringLiteral("agent:review-claudeCode:api-plan");
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "the post's connection dropped" : "posted");
        RelayWorld w;
        // A post whose answer never came is found in the conversation by the
        // time stamp Slack gave it.
        const QString ts = dropped ? w.tsAgo(-1) : kRelayTs;
        if (dropped) {
            w.relayReply = Reply::close();
            // Slack holds the post all the same: the read-back finds it.
            w.server.on("GET", kHistory, [&w, id, ts](const FakeHttpServer::Request&) {
                const Loop* card = findLoop(*w.model, id);
                const QJsonObject message{{"ts", ts},
                                          {"user", "U1"},
                                          {"text", card ? slack::agentRelayMessage(*card) : QString()}};
                return Reply::json(200, QJsonDocument(QJsonObject{{"ok", true}, {"messages", QJsonArray{message}}})
                                            .toJson(QJsonDocument::Compact));
            });
        }
        struct Call {
            bool ended = false;
            ToolReply reply;
        };
        const auto review = [&w](const QString& title) {
            auto call = std::make_shared<Call>();
            agents::AgentReviewRequest request;
            request.title = title;
            request.id = QStringLiteral("api-plan");
            request.project = QStringLiteral("api");
            w.waits.push_back(
                [](ModelPointer m, agents::AgentReviewRequest r, std::shared_ptr<Call> out) -> QCoro::Task<> {
                    out->reply = co_await agents::requestReview(m, std::move(r), LoopSource::claudeCode);
                    out->ended = true;
                }(ModelPointer(w.model.get()), std::move(request), call));
            return call;
        };

        const std::shared_ptr<Call> first = review(QStringLiteral("Approve the plan"));
        ASSERT_TRUE(test::spinUntil([&] { return w.posts(false).size() == 1; }));
        EXPECT_TRUE(w.posts(false)[0].json().value("text").toString().startsWith(
            u"*Claude Code* in *api* asks you to review:"));
        const TextMap<AgentRelay>& relays = coreState(*w.model).agentRelays;
        ASSERT_TRUE(test::spinUntil([&] { return relays.contains(id) && relays.at(id).ts == ts; }));

        // The call times out; the agent calls again with the same id.
        w.world.clock.advance(50);
        ASSERT_TRUE(test::spinUntil([&] { return first->ended; }));
        const std::shared_ptr<Call> second = review(QStringLiteral("Approve the new plan"));
        ASSERT_TRUE(
            test::spinUntil([&] { return findLoop(*w.model, id)->title == u"Approve the new plan"; }));
        w.settle();
        EXPECT_EQ(w.posts(false).size(), 1u);

        EXPECT_TRUE(w.take(QStringLiteral("1"), ts));
        ASSERT_TRUE(test::spinUntil([&] { return second->ended; }));
        EXPECT_FALSE(second->reply.isError);
        EXPECT_EQ(second->reply.text.toStdString(), "The user answered: \u201CApprove\u201D.");
        EXPECT_EQ(w.posts(false).size(), 1u);
        EXPECT_EQ(w.server.count(kHistory), dropped ? 1 : 0);
    }
}

// A finished turn held for the next prompt goes to Slack as well, even for
// an agent whose notifications are off, and a reply in its thread is the
// agent's next prompt. A turn that nothing holds is not relayed: no reply
// could reach it.
TEST(AgentRelay, AHeldTurnTakesItsNextPromptFromTheThread) {
    RelayWorld w;
    agentsState(*w.model).mutateAgentsSetUp([](auto& set) { set.insert(LoopSource::claudeCode); });
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.quietAgents = {QStringLiteral("claudeCode")}; });
    const QByteArray idle = R"({"hook_event_name":"Notification","session_id":"s-0","cwd":"/home/ann/shop",)"
                            R"("notification_type":"idle_prompt","message":"Done."})";
    EXPECT_FALSE(test::finishEndingDueWaits(
        agents::answerHookEvent(ModelPointer(w.model.get()), idle, LoopSource::claudeCode, CancelToken()),
        w.world.clock));
    ASSERT_TRUE(w.card(QStringLiteral("agent-wait:s-0")));
    w.settle();
    EXPECT_TRUE(w.posts(false).empty());
    auto reply = std::make_shared<std::optional<QByteArray>>();
    auto ended = std::make_shared<bool>(false);
    w.waits.push_back([](ModelPointer m, std::shared_ptr<std::optional<QByteArray>> out,
                         std::shared_ptr<bool> done) -> QCoro::Task<> {
        QByteArray body = R"({"hook_event_name":"Stop","session_id":"s-1","cwd":"/home/ann/shop",)"
                          R"("last_assistant_message":"Tests pass. Want me to push it?"})";
        *out = co_await agents::answerHookEvent(m, std::move(body), LoopSource::claudeCode, CancelToken());
        *done = true;
    }(ModelPointer(w.model.get()), reply, ended));
    ASSERT_TRUE(test::spinUntil([&] { return w.posts(false).size() == 1; }));
    const TextMap<AgentRelay>& relays = coreState(*w.model).agentRelays;
    ASSERT_TRUE(test::spinUntil([&] { return !relays.empty() && relays.begin()->second.ts == kRelayTs; }));
    EXPECT_EQ(relays.size(), 1u);
    EXPECT_EQ(relays.begin()->first, QStringLiteral("agent-wait:s-1"));
    EXPECT_TRUE(relays.begin()->second.nextPrompt);

    const SlackHandling handling = w.run(slack::handleSlackEvent(*w.model, RelayWorld::reply(QStringLiteral("Yes, push it"))));
    (void)handling;
    ASSERT_TRUE(test::spinUntil([&] { return *ended; }));
    ASSERT_TRUE(*reply);
    EXPECT_TRUE((*reply)->contains("Yes, push it")) << (*reply)->toStdString();
}

// What a reply in a relay's thread does besides answering: hints, the
// refusal of a dangerous allow, next prompts and replies that are not taken.
TEST(AgentRelay, RepliesInTheThreadTable) {
    const QString ask = QStringLiteral("agent:s-1:A");
    const QString turn = QStringLiteral("agent-wait:s-1");
    const AgentQuestionList one{question("Which?", {"A", "B", "C"})};
    const AgentQuestionList two{question("Port?", {"1"}), question("Name?", {"x"})};
    const struct {
        const char* name;
        Loop card;
        std::optional<AgentQuestionList> questions;
        bool nextPrompt;
        bool held; // a finished turn still held for its next prompt
        QString text;
        std::optional<QString> thread;
        bool taken;
        std::optional<AgentDecision> decision;
        QStringList threadPosts;
    } rows[] = {
        {"outside any thread", agentCard(ask, K::approval, "Wants to run ls", "ls"), {}, false, false, "yes",
         std::nullopt, false, std::nullopt, {}},
        {"a thread the app does not know", agentCard(ask, K::approval, "Wants to run ls", "ls"), {}, false, false,
         "yes", QStringLiteral("1.000000"), false, std::nullopt, {}},
        {"a word it cannot read", agentCard(ask, K::approval, "Wants to run ls", "ls"), {}, false, false, "maybe",
         kRelayTs, true, std::nullopt, {"Reply *yes* to allow or *no* to deny." + kSigned}},
        {"a dangerous command allowed", agentCard(ask, K::approval, "Wants to run rm", "rm -rf /"), {}, false, false,
         "Yes", kRelayTs, true, std::nullopt,
         {"This one can only be allowed at your computer. Reply *no* to deny it." + kSigned}},
        {"a dangerous command denied", agentCard(ask, K::approval, "Wants to run rm", "rm -rf /"), {}, false, false,
         "NO", kRelayTs, true, AgentDecision::deny(), {"Denied." + kSigned}},
        {"one question, two numbers", agentCard(ask, K::question, "Which?", std::nullopt, "AskUserQuestion", one), one,
         false, false, "2, 3", kRelayTs, true, std::nullopt,
         {"Reply with an option's number, or your own words." + kSigned}},
        {"two questions, one line", agentCard(ask, K::question, "2", std::nullopt, "AskUserQuestion", two), two, false,
         false, "1", kRelayTs, true, std::nullopt,
         {"Answer each question on its own line, with an option's number or your own words." + kSigned}},
        {"a mention in the answer", agentCard(ask, K::question, "Which?", std::nullopt, "AskUserQuestion", one), one,
         false, false, "ask <@U2> first", kRelayTs, true,
         AgentDecision::answers({{QStringLiteral("Which?"), QStringLiteral("ask @Bo first")}}),
         {QStringLiteral("Answered \u201Cask @Bo first\u201D.") + kSigned}},
        {"a next prompt while held", agentCard(turn, K::waiting, "Finished", "done", "Stop"), {}, true, true,
         "  run the tests\u200B again  ", kRelayTs, true, AgentDecision::next(QStringLiteral("run the tests again")),
         {QStringLiteral("Sent \u201Crun the tests again\u201D.") + kSigned}},
        {"a next prompt no longer waited for", agentCard(turn, K::waiting, "Finished", "done", "Stop"), {}, true,
         false, "run the tests", kRelayTs, true, std::nullopt,
         {"It isn't waiting here any more; answer it in the terminal." + kSigned}},
        {"an empty next prompt", agentCard(turn, K::waiting, "Finished", "done", "Stop"), {}, true, true, " \n ",
         kRelayTs, true, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RelayWorld w;
        addLoop(*w.model, row.card);
        w.held(row.card.id, row.questions, row.nextPrompt);
        if (row.held)
            agentsState(*w.model).mutateHeldForPrompt([&](TextSet& held) { held.insert(row.card.id); });
        const std::shared_ptr<RelayWorld::Waiter> waiter = w.waitOn(row.card.id);
        EXPECT_EQ(w.take(row.text, row.thread), row.taken);
        w.settle();
        EXPECT_EQ(waiter->ended, row.decision.has_value());
        EXPECT_EQ(waiter->decision, row.decision);
        if (!row.threadPosts.isEmpty()) {
            ASSERT_TRUE(w.threadHas(row.threadPosts.size()));
        }
        w.settle();
        EXPECT_EQ(w.threadTexts(), row.threadPosts);
    }
}

} // namespace
} // namespace brx::agent_relay
