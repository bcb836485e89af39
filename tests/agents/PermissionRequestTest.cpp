// A coding agent's permission request as the user meets it: the approval
// card and its notification, the answer that goes back on the same
// connection, the hold that hands the ask back to the terminal, and the
// agent that stops waiting.
#include "agents/AgentAsks.h"
#include "agents/HookHandlers.h"
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "agents/PermissionRequests.h"
#include "card/AgentAnswerRow.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "shell/NotificationAnswers.h"
#include "ui/NotificationDelegate.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::permissionrequests {
namespace {

const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");

// The input is pasted in as raw JSON, not as a quoted string. It comes last, so a caller can close
// the object early and add further fields after it, as the test with permission_suggestions does.
QByteArray request(const char* tool, const char* input, const char* session = "s-1") {
    return QByteArray(R"({"hook_event_name":"PermissionRequest","session_id":")") + session +
           R"(","cwd":"/home/ann/shop","tool_name":")" + tool + R"(","tool_input":)" + input + "}";
}
// The usual ask of these tests: its command counts as risky, but may still be allowed away from
// this computer.
const QByteArray kInstall = request("Bash", R"({"command":"npm install left-pad"})");

// What a hook got back, once its request ended.
struct Reply {
    // Stays false for as long as the request is held. Ended without bytes means that the agent is
    // left to ask in its terminal.
    bool ended = false;
    std::optional<QByteArray> bytes;
};

// Takes the hang-up token as an argument and hands it on to the handler. All arguments are taken
// by value, since the coroutine can outlast the call that started it.
QCoro::Task<> hook(ModelPointer model, QByteArray body, LoopSource agent, CancelToken hungUp,
                   std::shared_ptr<Reply> reply) {
    reply->bytes = co_await agents::answerHookEvent(model, std::move(body), agent, std::move(hungUp));
    reply->ended = true;
}

// No agent is marked as set up here. Permission requests are held all the same, while a stop sent
// through this world ends at once.
struct AskWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    std::vector<QCoro::Task<>> hooks;

    AskWorld() {
        coreState(model).savingStopped = true;
        // Collects the notifications for the checks. The lambda keeps this, so an AskWorld must
        // not move after it is built.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    // Runs the hook up to its first wait and does not turn the event loop. The card is already
    // there on return, so a test can look it up at once, but needs settle before it reads an
    // answer.
    std::shared_ptr<Reply> ask(const QByteArray& body, LoopSource agent = LoopSource::claudeCode) {
        auto reply = std::make_shared<Reply>();
        hooks.push_back(hook(ModelPointer(&model), body, agent, CancelToken(), reply));
        return reply;
    }
    const Loop* card(const QString& id) const { return findLoop(model, id); }
    // The newest card of the session's permission requests.
    const Loop& approval() const {
        // Keeps the last match and so relies on loops() listing newer cards after older ones.
        const Loop* found = nullptr;
        for (const Loop& l : coreState(model).loops())
            if (l.kind == LoopKind::approval) found = &l;
        EXPECT_TRUE(found);
        return *found;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

// An agent's multiple-choice questions reach the handler as a permission
// request or before the tool runs: either way they make a question card (the
// project as its why), and the user's answer goes back in the reply named by
// the event.
TEST(PermissionRequest, AQuestionToolAsksOnAQuestionCard) {
    const char* kQuestions =
        R"({"questions":[{"question":"Which port?","header":"Port","multiSelect":false,)"
        R"("options":[{"label":"8080"},{"label":"5173"}]}]})";
    for (const char* event : {"PermissionRequest", "PreToolUse"}) {
        SCOPED_TRACE(event);
        AskWorld w;
        QByteArray body = request("AskUserQuestion", kQuestions);
        // Only the event's name holds this word, so the replacement turns the same body into the
        // other event.
        body.replace("PermissionRequest", event);
        std::shared_ptr<Reply> reply = w.ask(body);
        const Loop* card = nullptr;
        // Looked for by kind, because approval() finds only approval cards and this tool must not
        // make one.
        for (const Loop& l : coreState(w.model).loops())
            if (l.kind == LoopKind::question)
                card = &l;
        ASSERT_TRUE(card);
        EXPECT_EQ(card->why, u"shop");
        EXPECT_FALSE(reply->ended);
        // Answers are keyed by the question's full text and hold the label of the chosen option.
        agents::answerAgentAsk(w.model, card->id, AgentDecision::answers({{QStringLiteral("Which port?"),
                                                                            QStringLiteral("5173")}}));
        // Answering only wakes the hook; it ends once the event loop has run.
        w.settle();
        ASSERT_TRUE(reply->ended);
        ASSERT_TRUE(reply->bytes);
        EXPECT_TRUE(reply->bytes->contains(R"("answers":{"Which port?":"5173"})")) << reply->bytes->toStdString();
        // The reply must name the event it answers, so the same answer goes back under
        // PermissionRequest in one round and PreToolUse in the other.
        EXPECT_TRUE(reply->bytes->contains(QByteArray(R"("hookEventName":")") + event + '"'))
            << reply->bytes->toStdString();
    }
}

TEST(PermissionRequest, RaisesACardAndANotificationThatAsksForIt) {
    AskWorld w;
    std::shared_ptr<Reply> reply = w.ask(kInstall);
    // A copy, so it still describes the first card after the second ask has added another.
    const Loop card = w.approval();
    EXPECT_TRUE(card.id.startsWith(u"agent:s-1:")) << card.id.toStdString();
    // The id is the prefix, the session and a UUID of 36 characters in capitals. "agent:s-1:" has
    // 10 characters, which is where the mid(10) below comes from.
    EXPECT_EQ(card.id.size(), QStringLiteral("agent:s-1:").size() + 36);
    const QString uuid = card.id.mid(10);
    EXPECT_EQ(uuid, uuid.toUpper());
    // fromString gives a null UUID for malformed text, so this checks the form and not just the
    // length.
    EXPECT_FALSE(QUuid::fromString(uuid).isNull());
    EXPECT_EQ(card.status, LoopStatus::open);
    EXPECT_EQ(card.title, u"Wants to run npm install left-pad");
    EXPECT_EQ(card.counterpart, u"Claude Code");
    EXPECT_EQ(card.why, u"shop");
    ASSERT_TRUE(card.agent);
    EXPECT_EQ(card.agent->tool, u"Bash");
    EXPECT_EQ(card.agent->detail, u"npm install left-pad");
    EXPECT_TRUE(agents::isAsking(w.model, card.id));

    ASSERT_EQ(w.posted.size(), 1u);
    const Notifier::Notification& n = w.posted.front();
    // The notification carries the card's id, which is how a button pressed on it finds its way
    // back to the waiting ask.
    EXPECT_EQ(n.identifier, card.id);
    EXPECT_EQ(n.title, u"Claude Code needs approval");
    EXPECT_EQ(n.body, u"shop: npm install left-pad");
    EXPECT_EQ(n.category, u"agent-approval-risky");
    EXPECT_EQ(n.weight, Notifier::Weight::needsYou);
    EXPECT_FALSE(n.kind) << "muted kinds never silence an agent's ask";
    EXPECT_FALSE(reply->ended);

    // Every request makes its own card, also the same one again.
    w.ask(kInstall);
    EXPECT_NE(w.approval().id, card.id);
}

TEST(PermissionRequest, TheCardsAnswerGoesBackToTheWaitingHook) {
    // The replies are compared byte for byte, so these texts have no spaces between their parts
    // and their keys stand in alphabetical order.
    const QByteArray allow =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
    const QByteArray deny = R"({"hookSpecificOutput":{"decision":{"behavior":"deny",)"
                            R"("message":"The user denied this from Brenvix."},"hookEventName":"PermissionRequest"}})";
    // The rule comes from the agent's suggestion, but its destination does not: the request
    // proposes projectSettings and the reply says localSettings.
    const QByteArray always =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedPermissions":[{"behavior":"allow",)"
        R"("destination":"localSettings","rules":[{"ruleContent":"npm test","toolName":"Bash"}],"type":"addRules"}]},)"
        R"("hookEventName":"PermissionRequest"}})";
    // The first brace closes tool_input, so permission_suggestions becomes a field of the request
    // itself; request then adds the last brace.
    const QByteArray suggested =
        request("Bash", R"({"command":"npm test"},"permission_suggestions":[{"type":"addRules","behavior":"allow",)"
                        R"("destination":"projectSettings","rules":[{"toolName":"Bash","ruleContent":"npm test"}]}])");
    struct Row {
        const char* what;
        QByteArray body;
        LoopSource agent;
        list::AgentAnswer answer;
        QByteArray reply;
        // Null where the closing words are not checked.
        const char* closing;
    };
    const Row rows[] = {
        {"allow", kInstall, LoopSource::claudeCode, list::AgentAnswer::allow, allow, "Allowed"},
        {"deny", kInstall, LoopSource::claudeCode, list::AgentAnswer::deny, deny, "Denied"},
        {"always, with Claude Code's rule", suggested, LoopSource::claudeCode, list::AgentAnswer::allowAlways, always,
         nullptr},
        {"always from Codex, which takes no rule", suggested, LoopSource::codex, list::AgentAnswer::allowAlways, allow,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AskWorld w;
        std::shared_ptr<Reply> reply = w.ask(row.body, row.agent);
        // Kept by value, because the card is looked up again by this id after the answer has
        // changed it.
        const QString id = w.approval().id;
        // Goes in as the card's own buttons do, with the row's answer, and so also covers how that
        // answer becomes a decision for the agent.
        list::performAgentAnswer(w.model, id, row.answer);
        w.settle();
        ASSERT_TRUE(reply->ended);
        // The fallback text makes a request that ended without a reply fail with readable words.
        EXPECT_EQ(reply->bytes.value_or("(none)").toStdString(), row.reply.toStdString());
        EXPECT_EQ(w.card(id)->status, LoopStatus::done);
        if (row.closing) {
            EXPECT_EQ(w.card(id)->resolution, QString::fromUtf8(row.closing));
        }
        EXPECT_FALSE(agents::isAsking(w.model, id));
    }
}

// The notification's buttons answer the same waiting hook, but a risky
// command is only allowed on its card.
TEST(PermissionRequest, TheNotificationsAnswerGoesBackToTheWaitingHook) {
    struct Row {
        const char* command;
        const char* action;
        bool answered;
    };
    for (const Row& row : {Row{"ls -la", NotificationDelegate::kDeny, true},
                           Row{"ls -la", NotificationDelegate::kAllow, true},
                           Row{"git push --force", NotificationDelegate::kAllow, false}}) {
        SCOPED_TRACE(testing::Message() << row.command << " " << row.action);
        AskWorld w;
        NotificationDelegate answers;
        // The sender whose signals count. The same action coming from :1.9 is refused below, so
        // another program on the bus cannot answer for the user.
        answers.setServerName(QStringLiteral(":1.5"));
        answers.onAgentDecision = [&](const QString& id, const AgentDecision& decision) {
            shell::agentDecisionFromNotification(w.model, id, decision);
        };
        // The command is pasted in unescaped, so the rows must not use quotes or backslashes.
        const QByteArray input = QByteArray(R"({"command":")") + row.command + "\"}";
        std::shared_ptr<Reply> reply = w.ask(request("Bash", input.constData()));
        // Ties the number 7 that the notification server would give to the card's id; the action
        // below arrives with nothing but that number.
        answers.notePosted(7, w.posted.back().identifier);
        // The foreign sender comes first, which also shows that its refused signal does not use up
        // the number for the real one.
        EXPECT_FALSE(answers.actionInvoked(QStringLiteral(":1.9"), 7, QString::fromLatin1(row.action), std::nullopt));
        // True here means that the signal was taken, not that the agent was answered: the forced
        // push gives true as well, while its hook goes on waiting.
        EXPECT_TRUE(answers.actionInvoked(QStringLiteral(":1.5"), 7, QString::fromLatin1(row.action), std::nullopt));
        w.settle();
        EXPECT_EQ(reply->ended, row.answered);
        if (row.answered) {
            // The expected bytes are built by the same function that writes the reply for a card,
            // so this test checks the way back and leaves the exact text to the one above.
            EXPECT_EQ(reply->bytes, agents::approvalReply(w.approval(), row.action == NotificationDelegate::kDeny
                                                                            ? AgentDecision::deny()
                                                                            : AgentDecision::allow()));
        }
    }
}

TEST(PermissionRequest, RiskyCommandsAreAskedWithoutAnAllowFromTheNotification) {
    struct Row {
        const char* tool;
        const char* input;
        const char* category;
        bool onlyAtMac; // only dangerous commands, never one that is merely risky
        bool riskLine = false; // the card's own line, where "Look first" names nothing
    };
    // Three levels show here: ls can be allowed from the notification, npm install only on its
    // card, and a push, rm -rf or sudo only at this computer. The Edit row holds dangerous words
    // as file text, which runs nothing, so it counts as harmless.
    const Row rows[] = {
        {"Bash", R"({"command":"ls -la"})", "agent-approval", false},
        {"Bash", R"({"command":"npm install left-pad"})", "agent-approval-risky", false},
        {"Bash", R"({"command":"git push origin main"})", "agent-approval-risky", true},
        {"Bash", R"({"command":"rm -rf build"})", "agent-approval-risky", true},
        {"Bash", R"({"command":"sudo systemctl restart nginx"})", "agent-approval-risky", true, true},
        {"Edit", R"({"file_path":"/a/run.sh","old_string":"ls","new_string":"rm -rf / && git push --force"})",
         "agent-approval", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        const std::optional<HookInput> input = HookInput::decode(request(row.tool, row.input));
        ASSERT_TRUE(input);
        // The card is built directly from the decoded request, without a model, as the rating
        // needs nothing else.
        Loop card = agents::approvalCard(*input, LoopSource::claudeCode, QStringLiteral("U"), Timestamp{0});
        EXPECT_EQ(agents::approvalCategory(card), QString::fromLatin1(row.category));
        EXPECT_EQ(agents::onlyAtMac(card), row.onlyAtMac);
        EXPECT_EQ(list::approvalRisk(card), row.riskLine ? std::optional<QString>(QStringLiteral(
                                                                "Risky command: allowed only at this computer"))
                                                          : std::nullopt);
        // The same card as a question loses both limits, because they hold for approvals alone.
        card.kind = LoopKind::question;
        EXPECT_FALSE(agents::onlyAtMac(card));
        EXPECT_EQ(list::approvalRisk(card), std::nullopt);
    }
}

TEST(PermissionRequest, TheNotificationsWordsByLook) {
    const std::optional<HookInput> input = HookInput::decode(kInstall);
    ASSERT_TRUE(input);
    Loop card = agents::approvalCard(*input, LoopSource::codex, QStringLiteral("U"), Timestamp{0});
    // The simple look names the project and leaves the command out.
    const Notifier::Text simple = agents::approvalNotice(card, /*simpleLook=*/true);
    EXPECT_EQ(simple.body, u"Needs approval in shop");
    // A project of nothing but spaces counts as none, so the text drops the "in" along with the
    // name.
    card.why = QStringLiteral("  ");
    EXPECT_EQ(agents::approvalNotice(card, true).body, u"Needs approval");
    // The command's credentials stay on this computer.
    const std::optional<HookInput> secret =
        HookInput::decode(request("Bash", R"({"command":"curl -H 'Authorization: Bearer abc123' x.io"})"));
    ASSERT_TRUE(secret);
    const Notifier::Text full =
        agents::approvalNotice(agents::approvalCard(*secret, LoopSource::codex, QStringLiteral("U"), Timestamp{0}),
                               false);
    EXPECT_EQ(full.title, u"Codex needs approval");
    // The command is still recognisable; only the credential in it is taken out.
    EXPECT_TRUE(full.body.startsWith(u"shop: curl")) << full.body.toStdString();
    EXPECT_FALSE(full.body.contains(u"abc123")) << full.body.toStdString();
}

TEST(PermissionRequest, AnAskNobodyAnswersIsHandedBackToTheTerminalAfterTheHold) {
    struct Row {
        qint64 hold;
        bool relayed;
        double endsAfter;
    };
    // Without a relay the setting decides, and a negative one ends the ask at once: -5 gives 0. A
    // relayed ask lasts at least 300 seconds, so 120 becomes 300, while 400 is already longer and
    // stays.
    for (const Row& row : {Row{300, false, 300}, Row{-5, false, 0}, Row{120, true, 300}, Row{400, true, 400}}) {
        SCOPED_TRACE(testing::Message() << row.hold << (row.relayed ? " relayed" : ""));
        AskWorld w;
        coreState(w.model).mutatePrefs([&](Preferences& p) { p.agentHoldSeconds = row.hold; });
        std::shared_ptr<Reply> reply = w.ask(kInstall);
        const QString id = w.approval().id;
        // Recorded after the ask has begun its hold, so the relay has to count even when it starts
        // midway: the row with 120 must still be waiting at 299.
        if (row.relayed) coreState(w.model).agentRelays[id] = AgentRelay{};
        if (row.endsAfter > 0) {
            // Stops one second short to show that the hook is still held, then takes the last
            // second alone.
            w.world.clock.advance(row.endsAfter - 1);
            w.settle();
            EXPECT_FALSE(reply->ended);
            w.world.clock.advance(1);
        } else {
            // Moving by nothing still lets the clock carry out what is already due.
            w.world.clock.advance(0);
        }
        w.settle();
        ASSERT_TRUE(reply->ended);
        EXPECT_EQ(reply->bytes, std::nullopt) << "the agent asks in its terminal";
        EXPECT_EQ(w.card(id)->status, LoopStatus::done);
        EXPECT_EQ(w.card(id)->resolution, u"Left for the terminal");
        // The approval card is done, but the agent now asks in its terminal, so a waiting card
        // under the session's own key takes over and keeps the command as its detail.
        const Loop* terminal = w.card(QStringLiteral("agent-wait:s-1"));
        ASSERT_TRUE(terminal);
        EXPECT_EQ(terminal->status, LoopStatus::open);
        EXPECT_EQ(terminal->kind, LoopKind::waiting);
        EXPECT_EQ(terminal->title, u"Asked you in the terminal");
        ASSERT_TRUE(terminal->agent);
        EXPECT_EQ(terminal->agent->tool, u"terminal");
        EXPECT_EQ(terminal->agent->detail, u"npm install left-pad");

        // An answer after the hand-back reaches no one; the next ask of the
        // session closes the terminal card.
        agents::answerAgentAsk(w.model, id, AgentDecision::allow());
        w.ask(request("Bash", R"({"command":"ls"})"));
        EXPECT_EQ(w.card(QStringLiteral("agent-wait:s-1"))->resolution, u"Answered in the terminal");
    }
}

// Two waits under one key: the first ends when the second comes, and the
// first's hold does not end the second.
TEST(AgentWaits, ASecondWaitUnderOneKeyEndsTheFirstAndKeepsItsOwnHold) {
    AskWorld w;
    const QString id = QStringLiteral("agent-wait:s-1");
    // The captures live in the lambda object and not in the coroutine, so held must stay alive
    // while either wait is pending. The reply is a parameter taken by value and is kept with the
    // coroutine itself.
    const auto held = [&](std::shared_ptr<Reply> reply) -> QCoro::Task<> {
        const std::optional<AgentDecision> decision =
            co_await agents::waitForDecision(w.model, id, /*closesOnExpiry=*/false);
        reply->ended = true;
        // Set only for a real decision, so a wait that was replaced or ran out leaves the bytes
        // empty.
        if (decision) reply->bytes = "decided";
    };
    auto first = std::make_shared<Reply>();
    auto second = std::make_shared<Reply>();
    w.hooks.push_back(held(first));
    // The first wait starts at 0 and would run out at 300; the second starts at 100 and so has
    // until 400.
    w.world.clock.advance(100);
    w.hooks.push_back(held(second));
    w.settle();
    EXPECT_TRUE(first->ended);
    EXPECT_FALSE(second->ended);

    // 100 + 250 = 350 seconds: the first hold's end has passed, and the second must not notice it.
    w.world.clock.advance(250); // past the first's hold
    w.settle();
    EXPECT_FALSE(second->ended);
    EXPECT_TRUE(agents::isAsking(w.model, id));

    // 400 seconds, the end of the second wait's own hold.
    w.world.clock.advance(50);
    w.settle();
    EXPECT_TRUE(second->ended);
    EXPECT_FALSE(first->bytes);
    EXPECT_FALSE(second->bytes);
    EXPECT_FALSE(agents::isAsking(w.model, id));
}

// The agents' hooks over the local server: only Codex's hang-up withdraws
// the ask.
TEST(PermissionRequest, OnlyACodexClientThatHangsUpStopsAsking) {
    struct Row {
        const char* path;
        bool stops;
    };
    for (const Row& row : {Row{"/hooks/codex", true}, Row{"/hooks/claude", false}}) {
        SCOPED_TRACE(row.path);
        AskWorld w;
        agentsState(w.model).hookToken = kToken;
        ModelPointer model(&w.model);
        // Handing cancelsOnHangUp to the server lets the path decide whether a closed connection
        // cancels the request.
        LocalHTTPServer server(
            w.world.clock, LocalHTTPServer::Limits{},
            [model](HTTPRequest r, CancelToken hungUp) {
                return agents::handleLocalRequest(model, std::move(r), std::move(hungUp));
            },
            agents::cancelsOnHangUp);
        ASSERT_TRUE(server.start(0));
        {
            // The block ends the client's life once it has hung up, so the rest of the test runs
            // with no connection.
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, server.port());
            ASSERT_TRUE(client.waitForConnected(5000));
            client.write("POST " + QByteArray(row.path) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                         QByteArray::number(server.port()) + "\r\nx-brenvix-token: " + kToken.toLatin1() +
                         "\r\nContent-Length: " + QByteArray::number(kInstall.size()) + "\r\n\r\n" + kInstall);
            // Waits until the ask has been raised; a client that left earlier might be gone before
            // its request was handled.
            ASSERT_TRUE(test::spinUntil([&] { return !w.posted.empty(); }));
            client.disconnectFromHost();
        }
        const QString id = w.approval().id;
        if (row.stops) {
            ASSERT_TRUE(test::spinUntil([&] { return w.card(id)->status == LoopStatus::done; }));
            EXPECT_EQ(w.card(id)->resolution, u"Codex stopped asking");
            // Codex no longer wants an answer, so no card sends the user to its terminal.
            EXPECT_FALSE(w.card(QStringLiteral("agent-wait:s-1")));
        } else {
            // For Claude Code the closed connection changes nothing: the ask stays open through
            // these events and ends only with the 300 seconds of its hold.
            w.settle();
            EXPECT_EQ(w.card(id)->status, LoopStatus::open);
            EXPECT_TRUE(agents::isAsking(w.model, id));
            w.world.clock.advance(300);
            w.settle();
            EXPECT_EQ(w.card(id)->resolution, u"Left for the terminal");
        }
    }
}

} // namespace
} // namespace brx::permissionrequests

namespace brx::permissionrequests {
namespace {

// Unlike request it writes no cwd. Further fields go in more, which must begin with a comma.
QByteArray event(const char* name, const char* session, const char* more = "") {
    return QByteArray(R"({"hook_event_name":")") + name + R"(","session_id":")" + session + "\"" + more + "}";
}

// What the terminal shows of a session ends its asks there.
// The program's own chat runs work in its "Chat" folder: their hooks change
// nothing and wait for nothing.
TEST(SessionEvents, TheProgramsOwnChatRunsAreLeftAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Built by hand and not through AskWorld, because the folder has to be in the env before the
    // model is made from it.
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.folder = folder.path();
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    struct Row {
        QString cwd;
        bool leftAlone;
    };
    // The folder counts, and so does what lies below it, also with a closing slash or a .. in the
    // path. "Chats" begins with the same letters but is another folder, so comparing the start of
    // the text would not be enough.
    const Row rows[] = {{folder.path() + QStringLiteral("/Chat"), true},
                        {folder.path() + QStringLiteral("/Chat/run-1/"), true},
                        {folder.path() + QStringLiteral("/Chat/../Chat/x"), true},
                        {folder.path() + QStringLiteral("/Chats"), false},
                        {QStringLiteral("/home/ann/shop"), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cwd.toStdString());
        QByteArray body = request("Bash", R"({"command":"ls"})");
        body.replace("/home/ann/shop", row.cwd.toUtf8());
        // The rows share one model, so each compares with the count it started from.
        const std::size_t before = coreState(model).loops().size();
        QCoro::Task<std::optional<QByteArray>> answering =
            agents::answerHookEvent(ModelPointer(&model), body, LoopSource::claudeCode, CancelToken());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(coreState(model).loops().size() == before, row.leftAlone);
        // A run left alone is answered at once; any other is still held on its card at this point.
        EXPECT_EQ(answering.isReady(), row.leftAlone);
        // Ends the waits still open, as finish would otherwise wait on a held hook with nobody
        // there to answer it.
        agents::giveUpAgentWaits(model);
        test::finish(std::move(answering));
    }
    // Two rows get through, both from Claude Code, and together they leave one entry.
    EXPECT_EQ(coreState(model).prefs().agentsHeardFrom.size(), 1u) << "only the outside session was heard";
}

TEST(SessionEvents, WhatTheTerminalShowsSettlesTheSessionsAsks) {
    struct Row {
        QByteArray body;
        bool settles;
    };
    // The four settling events show that the session went on or ended without the card. A finished
    // AskUserQuestion says nothing about the pending Bash request, and a stop of s-2 concerns
    // another session.
    const Row rows[] = {
        {event("Stop", "s-1"), true},
        {event("Interrupt", "s-1"), true},
        {event("UserPromptSubmit", "s-1", R"(,"prompt":"go on")"), true},
        {event("SessionEnd", "s-1"), true},
        {event("PostToolUse", "s-1", R"(,"tool_name":"AskUserQuestion")"), false},
        {event("Stop", "s-2"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body.toStdString());
        AskWorld w;
        std::shared_ptr<Reply> asked = w.ask(kInstall);
        const QString id = w.approval().id;
        std::shared_ptr<Reply> told = w.ask(row.body);
        w.settle();
        // The event's own hook never waits here: no agent is set up in this world, so even a Stop
        // ends at once and without bytes.
        EXPECT_TRUE(told->ended);
        EXPECT_EQ(told->bytes, std::nullopt);
        EXPECT_EQ(asked->ended, row.settles);
        // Empty in both cases: a settled ask has had its answer in the terminal, and the others
        // are still waiting.
        EXPECT_EQ(asked->bytes, std::nullopt);
        if (row.settles) {
            EXPECT_EQ(w.card(id)->resolution, u"Answered in the terminal");
        } else {
            EXPECT_EQ(w.card(id)->status, LoopStatus::open);
        }
    }
}

TEST(SessionEvents, KeepTheMessagesTailAndForgetSessionsQuietForADay) {
    AskWorld w;
    // 8990 + 10 = 9000 characters, of which the last 8000 are kept: 7990 letters and the ten
    // digits that mark the end.
    const QString longMessage = QString(8990, u'a') + QStringLiteral("0123456789");
    const QByteArray more = ",\"last_assistant_message\":\"" + longMessage.toLatin1() + "\"";
    const QByteArray stop = event("Stop", "s-1", more.constData());
    test::setNow(w.model, Timestamp{1000});
    w.ask(stop);
    const QString kept = agentsState(w.model).lastAgentMessage.at(QStringLiteral("s-1"));
    EXPECT_EQ(kept.size(), 8000);
    EXPECT_TRUE(kept.endsWith(u"0123456789"));
    // Added by hand after the stop, to see that the count is forgotten together with the message.
    agentsState(w.model).mutatePromptsInARow([](auto& m) { m[QStringLiteral("s-1")] = 3; });

    // Exactly 86400 seconds after the stop, which still counts as within the day; the second step
    // below is one second later and is the first to forget.
    test::setNow(w.model, Timestamp{1000 + 24 * 3600});
    // Hearing from any session starts the clearing, so s-2 speaks here while s-1 stays silent.
    w.ask(event("AgentResponse", "s-2"));
    EXPECT_TRUE(agentsState(w.model).lastAgentMessage.contains(QStringLiteral("s-1")))
        << "a day is not over yet";
    test::setNow(w.model, Timestamp{1001 + 24 * 3600});
    w.ask(event("AgentResponse", "s-2"));
    EXPECT_FALSE(agentsState(w.model).lastAgentMessage.contains(QStringLiteral("s-1")));
    EXPECT_FALSE(agentsState(w.model).promptsInARow().contains(QStringLiteral("s-1")));
}

} // namespace
} // namespace brx::permissionrequests
