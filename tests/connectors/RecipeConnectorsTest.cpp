// The to-do service connector against a fake MCP server: the pacing of its
// reads, what a read's answer leads to, the write-backs and their chain per
// item, and a check-off that reaches the service exactly once per press even
// when the connection drops after the request was read, across a restart too.

#include "connectors/RecipeConnectors.h"
#include "connectors/ConnectionSync.h"
#include "connectors/ConnectorWrites.h"
#include "connectors/ConnectorsStart.h"
#include "connectors/RecipeCards.h"
#include "connectors/RecipeSignIn.h"
#include "connectors/RemindersConnector.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/PromiseRef.h"
#include "platform/RemindersStore.h"
#include "todo/FinishTodo.h"
#include "triage/Answers.h"

#include "tests/connectors/TodoWorld.h"
#include "tests/support/Async.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::recipe_connectors_test {

using test::FakeTodoServer;
using test::TodoWorld;
using test::berlin;
using Reply = FakeTodoServer::Reply;
using Request = FakeTodoServer::Request;

namespace {

const QString kDue = QStringLiteral("find-tasks-by-date");
const QString kComplete = QStringLiteral("complete-tasks");
const QString kReopen = QStringLiteral("uncomplete-tasks");

// Gives the reason only while the source is failing. A source with no entry and one whose entry is
// not failing both count as having no problem.
std::optional<QString> problem(const AppModel& model) {
    const auto& health = listState(model).health();
    const auto it = health.find(ErrorSource::connector(QStringLiteral("todoist")));
    if (it == health.end() || !it->second.isFailing())
        return std::nullopt;
    return it->second.reason;
}

ConnectorRef refOf(const QString& item) {
    ConnectorRef ref;
    ref.id = QStringLiteral("todoist");
    ref.name = QStringLiteral("Todoist");
    ref.symbol = QStringLiteral("checkmark.circle");
    ref.item = item;
    return ref;
}

// Reads only the connectors whose turn has come, so a test that wants a second read usually moves
// the model's time five minutes on first.
void read(TodoWorld& w) { test::finish(connectors::readConnectors(*w.model)); }

// The files of a folder (not its subfolders) as they are now.
void copyFolder(const QString& from, const QString& to) {
    // QFile::copy does not overwrite, so the target has to be a fresh folder. Hidden files are
    // taken along as well.
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(file.filePath(), to + u'/' + file.fileName());
}

} // namespace

TEST(RecipeConnectors, ReadsAtMostEveryFiveMinutes) {
    // A failed read has to be paced like an answered one, or a busy service would be asked over
    // and over.
    for (const bool failing : {false, true}) {
        TodoWorld w;
        if (failing)
            w.server.tools[kDue] = [](const Request& r) { return FakeTodoServer::toolText(r, "busy", true); };
        // `reads` is the running total. One second short of five minutes adds nothing, while
        // exactly five minutes allows the second read.
        const struct {
            Timestamp at;
            int reads;
        } steps[] = {{berlin(2025, 3, 5, 10, 0, 0), 1},
                     {berlin(2025, 3, 5, 10, 4, 59), 1},
                     {berlin(2025, 3, 5, 10, 5, 0), 2}};
        for (const auto& step : steps) {
            test::setNow(*w.model, step.at);
            read(w);
            EXPECT_EQ(w.server.count(kDue), step.reads) << (failing ? "failing" : "answering");
        }
        EXPECT_EQ(problem(*w.model).has_value(), failing);
    }
}

TEST(RecipeConnectors, NoReadInDemoModeOrWithoutConsent) {
    for (const bool demo : {true, false}) {
        TodoWorld w;
        if (demo)
            coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        else
            coreState(*w.model).mutatePrefs([](Preferences& p) {
                // Consent is held in two preferences, and both are cleared here.
                p.dataSharingAgreedAt.reset();
                p.dataSharingVersion.reset();
            });
        read(w);
        EXPECT_EQ(w.server.count(kDue), 0) << demo;
    }
}

TEST(RecipeConnectors, WhatAReadsAnswerLeadsTo) {
    // 130 letters and a tail, so that the cut is visible: the problem text keeps the first 120
    // characters and ends in an ellipsis.
    const QString longText = QString(130, u'x') + QStringLiteral("  tail");
    struct Case {
        const char* name;
        std::function<Reply(const Request&)> answer;
        std::optional<QString> problem;
        bool stillOpen; // the open card whose item is not listed
    };
    // Makes an answer that lists item "1" alone, leaving out "2", whose card is open. Without a
    // value the `hasMore` field is left out altogether. The returned function holds its own copy
    // of the value, as it outlives this call.
    const auto listing = [](std::optional<QJsonValue> hasMore) {
        return [hasMore](const Request& r) {
            QJsonObject structured{{QStringLiteral("tasks"), QJsonArray{FakeTodoServer::task("1", "Buy milk")}}};
            if (hasMore)
                structured.insert(QStringLiteral("hasMore"), *hasMore);
            return FakeTodoServer::toolText(r, QStringLiteral("ok"), false, structured);
        };
    };
    // Only a JSON true marks the list as partial and keeps the card of "2" open; the text "true"
    // counts as a whole list. An answer that is an error or holds no list leaves the cards alone
    // and is recorded as a problem.
    const Case cases[] = {
        {"whole", listing(std::nullopt), std::nullopt, false},
        {"hasMore false", listing(QJsonValue(false)), std::nullopt, false},
        {"hasMore text", listing(QJsonValue(QStringLiteral("true"))), std::nullopt, false},
        {"hasMore true", listing(QJsonValue(true)), std::nullopt, true},
        {"error",
         [&](const Request& r) { return FakeTodoServer::toolText(r, longText, true); },
         QStringLiteral("Unexpected response: Todoist didn't say what's due: ") + QString(120, u'x') + QStringLiteral("…"), true},
        {"no list",
         [](const Request& r) { return FakeTodoServer::toolText(r, QStringLiteral("nothing"), false); },
         QStringLiteral("Unexpected response: Todoist didn't say what's due: nothing"), true},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        w.server.tasks = {FakeTodoServer::task("2", "Old")};
        read(w); // makes the card of "2"
        ASSERT_TRUE(w.card(QStringLiteral("2")));
        w.server.tools[kDue] = c.answer;
        test::setNow(*w.model, berlin(2025, 3, 5, 10, 5));
        read(w);
        EXPECT_EQ(problem(*w.model), c.problem) << c.name;
        const Loop* old = w.card(QStringLiteral("2"));
        if (old && c.stillOpen != (old->status == LoopStatus::open))
            ADD_FAILURE() << c.name << ": " << old->resolution.value_or(QString()).toStdString();
    }
}

// Most of the list gone at once is doubted for one read: the next read
// closes the items it leaves out too, or keeps the ones it lists again. The
// doubted read is most often the user's own work: it is no fault of the
// service's, and the source says nothing about it.
TEST(RecipeConnectors, MostItemsGoneAtOnceCloseWhenTheNextReadAgrees) {
    for (const bool cameBack : {false, true}) {
        SCOPED_TRACE(cameBack ? "came back" : "finished");
        TodoWorld w;
        QJsonArray all;
        // Six cards, so that a list cut down to one would close five of them: enough, and more
        // than half, for the list to be doubted.
        for (int i = 1; i <= 6; ++i)
            all.append(FakeTodoServer::task(QString::number(i), QStringLiteral("Task")));
        w.server.tasks = all;
        read(w);
        // Each card is looked up anew at each call, as a read may replace the list the cards live
        // in.
        const auto openCards = [&] {
            int open = 0;
            for (int i = 1; i <= 6; ++i)
                open += w.card(QString::number(i))->status == LoopStatus::open;
            return open;
        };
        ASSERT_EQ(openCards(), 6);

        w.server.tasks = QJsonArray{all.at(0)};
        test::setNow(*w.model, berlin(2025, 3, 5, 10, 5));
        read(w);
        EXPECT_EQ(openCards(), 6);
        EXPECT_FALSE(problem(*w.model));

        if (cameBack)
            w.server.tasks = all;
        // The second look is an ordinary paced read, so it needs another five minutes to pass.
        test::setNow(*w.model, berlin(2025, 3, 5, 10, 10));
        read(w);
        // If the second list is short as well, only the card of "1" stays open. If the items are
        // back, the doubt has cost nothing.
        EXPECT_EQ(openCards(), cameBack ? 6 : 1);
        EXPECT_FALSE(problem(*w.model));
        if (!cameBack) {
            EXPECT_EQ(w.card(QStringLiteral("2"))->resolution, QStringLiteral("Done or moved in Todoist"));
        }
    }
}

// `written` is the result of the write, true only when the service accepted it. `calls` is the
// full list of tool calls expected, so an empty one means that nothing was sent.
TEST(RecipeConnectors, WritesCarryTheOneItemId) {
    struct Case {
        const char* name;
        ConnectorRef ref;
        bool reopen;
        bool connected;
        std::function<Reply(const Request&)> answer; // none: the server's own
        bool written;
        std::vector<QString> calls;
        std::optional<QString> problem;
    };
    const Case cases[] = {
        {"check-off", refOf("42"), false, true, {}, true, {kComplete}, std::nullopt},
        {"put-back", refOf("42"), true, true, {}, true, {kReopen}, std::nullopt},
        {"refused",
         refOf("42"),
         false,
         true,
         [](const Request& r) { return FakeTodoServer::toolText(r, QStringLiteral("Task not found"), true); },
         false,
         {kComplete},
         QStringLiteral("Couldn't check it off in Todoist: Unexpected response: Task not found")},
        // A gateway's 5xx says nothing sure of the write: the next read of
        // the list shows it, and no problem says it failed.
        {"a gateway's 504", refOf("42"), false, true, [](const Request&) { return Reply::json(504, "{}"); }, false,
         {kComplete}, std::nullopt},
        {"disconnected", refOf("42"), false, false, {}, false, {}, std::nullopt},
        {"unknown connector", [] { ConnectorRef r = refOf("42"); r.id = QStringLiteral("things"); return r; }(), false,
         true, {}, false, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        // An empty set stands for a service the user is no longer connected to; the write then
        // ends before a request is made.
        if (!c.connected) sourcesState(*w.model).setConnectedConnectors({});
        if (c.answer) {
            // The answer is put on both tools, so it applies whichever way the case writes.
            w.server.tools[kComplete] = c.answer;
            w.server.tools[kReopen] = c.answer;
        }
        EXPECT_EQ(test::finish(connectors::writeConnectorItem(*w.model, c.ref, c.reopen)), c.written) << c.name;
        EXPECT_EQ(w.server.calls(), c.calls) << c.name;
        EXPECT_EQ(problem(*w.model), c.problem) << c.name;
        // The client sends other MCP messages too, such as the handshake, and those carry no item
        // ids.
        for (const Request& r : w.server.http.requests())
            if (r.json().value(QLatin1StringView("method")).toString() == u"tools/call") {
                // Compared as compact text, so an additional argument or a second id would fail
                // too.
                EXPECT_EQ(QJsonDocument(FakeTodoServer::argumentsOf(r)).toJson(QJsonDocument::Compact),
                          QByteArray(R"({"ids":["42"]})"))
                    << c.name;
            }
        // The entry for the item's chain is cleared after a write, whether it succeeded, failed or
        // was never sent.
        EXPECT_TRUE(sourcesState(*w.model).connectorWrites.empty()) << c.name;
    }
}

namespace {

// The desktop's reminders, answering every write.
class SavingReminders final : public RemindersStore {
  public:
    // The writes in the order they came: the item's id, and true for a check-off or false for a
    // put-back.
    std::vector<std::pair<QString, bool>> writes;
    std::vector<Task> tasks;
    QCoro::Task<bool> reachable() override { co_return true; }
    // Hands back the whole of `tasks` whatever limit is asked for, so a test decides by that list
    // alone what a read finds.
    QCoro::Task<std::optional<std::vector<Task>>> openTasksDueBefore(Timestamp) override {
        co_return tasks;
    }
    QCoro::Task<Written> setCompleted(QString id, bool completed) override {
        writes.emplace_back(id, completed);
        co_return Written{Change::saved, {}};
    }
};

} // namespace

// The desktop's reminders, most of them finished at once: their cards wait
// for the next read, and the source says nothing is wrong.
TEST(RecipeConnectors, MostRemindersDoneAtOnceIsNoFault) {
    TodoWorld w;
    auto store = std::make_shared<SavingReminders>();
    sourcesState(*w.model).remindersStore = store;
    sourcesState(*w.model).setRemindersConnected(true);
    for (int i = 1; i <= 6; ++i)
        store->tasks.push_back({QString::number(i), QStringLiteral("Task"), berlin(2025, 3, 5, 18, 0)});
    test::finish(connectors::readReminders(*w.model));
    const auto open = [&] {
        return std::ranges::count_if(coreState(*w.model).loops(), [](const Loop& l) {
            return l.connector && l.connector->id == u"reminders" && l.status == LoopStatus::open;
        });
    };
    ASSERT_EQ(open(), 6);
    // Five of the six go at once, the same proportion as in the test of the to-do service above.
    store->tasks.resize(1);
    test::setNow(*w.model, berlin(2025, 3, 5, 10, 10));
    test::finish(connectors::readReminders(*w.model));
    EXPECT_EQ(open(), 6) << "doubted for one read";
    const auto& health = listState(*w.model).health();
    const auto it = health.find(ErrorSource::connector(QStringLiteral("reminders")));
    // No entry at all is as good as one that is not failing.
    EXPECT_TRUE(it == health.end() || !it->second.isFailing());
}

TEST(RecipeConnectors, RemindersGoToTheirStore) {
    TodoWorld w;
    auto store = std::make_shared<SavingReminders>();
    sourcesState(*w.model).remindersStore = store;
    sourcesState(*w.model).setRemindersConnected(true);
    ConnectorRef ref = refOf(QStringLiteral("r-1"));
    // This id alone sends the write to the desktop's store; the rest of the reference is the same
    // as for the to-do service.
    ref.id = QStringLiteral("reminders");
    EXPECT_TRUE(test::finish(connectors::writeConnectorItem(*w.model, ref, false)));
    EXPECT_TRUE(test::finish(connectors::writeConnectorItem(*w.model, ref, true)));
    // The flag is turned round on the way: `reopen` false is stored as completed true, and the
    // other way about.
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("r-1"), true}, {QStringLiteral("r-1"), false}};
    EXPECT_EQ(store->writes, expected);
    EXPECT_TRUE(w.server.calls().empty());
}

namespace {

// A service that answers every tool call two seconds (on the fake clock)
// after it came, recording the order the calls arrived in.
class SlowTodo final : public MCPClient {
  public:
    explicit SlowTodo(test::FakeClock& clock) : clock_(clock) {}
    std::vector<QString> arrived;
    std::vector<QString> answered;
    std::function<void()> whileWaiting;
    // A call is noted in `arrived` before the wait and in `answered` after it, so two calls
    // overlapping would show as two arrivals with no answer yet. The name and arguments are taken
    // by value because they have to last through the wait.
    QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments) override {
        arrived.push_back(name + u' ' + QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
        if (whileWaiting)
            std::exchange(whileWaiting, nullptr)();
        co_await sleepFor(clock_, 2);
        answered.push_back(name);
        ToolResult result;
        // Only the list carries structured content. A write gets an empty result without an error,
        // which counts as success.
        if (name == u"find-tasks-by-date")
            result.structured = QJsonObject{{QStringLiteral("tasks"), tasks}};
        co_return result;
    }
    QJsonArray tasks;

  private:
    test::FakeClock& clock_;
};

} // namespace

TEST(RecipeConnectors, WritesOfOneItemReachTheServiceInTurn) {
    TodoWorld w;
    auto slow = std::make_shared<SlowTodo>(w.world.clock);
    // Takes the place of the client that talks to the fake server, so those calls never reach
    // `w.server`.
    sourcesState(*w.model).connectorClients[QStringLiteral("todoist")] = slow;
    const ConnectorRef ref = refOf(QStringLiteral("7"));
    // A QCoro task starts running when it is called, so all three writes are under way before the
    // first is answered, and the later two have to wait behind it.
    QCoro::Task<bool> first = connectors::writeConnectorItem(*w.model, ref, false);
    QCoro::Task<bool> second = connectors::writeConnectorItem(*w.model, ref, true);
    QCoro::Task<bool> third = connectors::writeConnectorItem(*w.model, ref, false);
    // Only the first is on the wire until it is answered.
    ASSERT_TRUE(test::spinUntil([&] { return !slow->arrived.empty(); })) << "no write reached the service";
    EXPECT_EQ(slow->arrived.size(), 1u);
    // In the first pass the clock frees one answer and the second write arrives; in the next the
    // third arrives. After the last answer there is nothing left to follow, so the count of
    // arrivals stays at three.
    for (int i = 0; i < 3; ++i) {
        w.world.clock.advance(2);
        ASSERT_TRUE(test::spinUntil([&] { return slow->answered.size() == std::size_t(i + 1); })) << i;
        ASSERT_TRUE(test::spinUntil([&] { return slow->arrived.size() == std::size_t(std::min(i + 2, 3)); }))
            << "the next write did not follow the answer " << i;
    }
    EXPECT_TRUE(test::finish(std::move(first)));
    EXPECT_TRUE(test::finish(std::move(second)));
    EXPECT_TRUE(test::finish(std::move(third)));
    // The full order matters, since the last write decides how the item ends up in the service.
    // Here that is checked off.
    const std::vector<QString> order{QStringLiteral("complete-tasks {\"ids\":[\"7\"]}"),
                                     QStringLiteral("uncomplete-tasks {\"ids\":[\"7\"]}"),
                                     QStringLiteral("complete-tasks {\"ids\":[\"7\"]}")};
    EXPECT_EQ(slow->arrived, order);
    EXPECT_TRUE(sourcesState(*w.model).connectorWrites.empty());
}

TEST(RecipeConnectors, TheCardMakerFindsCardsAgainAfterItsWait) {
    TodoWorld w;
    auto slow = std::make_shared<SlowTodo>(w.world.clock);
    sourcesState(*w.model).connectorClients[QStringLiteral("todoist")] = slow;
    // "a" was marked done but its check-off is not confirmed; "b" and "c"
    // follow it in due order.
    slow->tasks = {FakeTodoServer::task("a", "Pay rent", QStringLiteral("2025-03-01")),
                   FakeTodoServer::task("b", "Water plants", QStringLiteral("2025-03-02")),
                   FakeTodoServer::task("c", "Call the bank", QStringLiteral("2025-03-03"))};
    // `completed` is left unset, which is what makes the card maker send the check-off again. The
    // card was closed on 5 March and its item was due on 1 March, so it does not pass for a later
    // repeat.
    Loop done;
    done.id = QStringLiteral("todoist:a");
    done.status = LoopStatus::done;
    done.resolution = QStringLiteral("Marked done");
    done.closedAt = berlin(2025, 3, 5, 9, 0);
    done.connector = refOf(QStringLiteral("a"));
    Loop other;
    other.id = QStringLiteral("mail:1");
    other.title = QStringLiteral("Reply to Dana");
    coreState(*w.model).setLoops({other, done});
    // The closure is gone when this statement ends, though the coroutine runs on. Its captures may
    // therefore be used only before the first suspension, as they are here to start the reading.
    QCoro::Task<bool> applying = [&]() -> QCoro::Task<bool> {
        QCoro::Task<> reading = connectors::readConnector(*w.model, w.recipe());
        co_await std::move(reading);
        co_return true;
    }();
    // The list answers after 2 s; then, during the check-off's wait, other
    // work rewrites the list: the card of "b" is already there, "mail:1" goes.
    w.world.clock.advance(2);
    // Two arrivals are the list and then the check-off of "a", so the card maker is now held in
    // that second wait.
    ASSERT_TRUE(test::spinUntil([&] { return slow->arrived.size() == 2; }))
        << "the check-off never reached the service";
    // The title differs from the item's "Water plants", which shows whether the card is found and
    // updated or passed over.
    Loop b;
    b.id = QStringLiteral("todoist:b");
    b.status = LoopStatus::open;
    b.title = QStringLiteral("Water the plants");
    b.connector = refOf(QStringLiteral("b"));
    b.promise = PromiseRef{};
    // The whole list is replaced during the wait, so a pointer to a card taken before it would now
    // dangle. The card maker has to look the cards up again by id.
    coreState(*w.model).setLoops({b, *findLoop(*w.model, QStringLiteral("todoist:a"))});
    w.world.clock.advance(2);
    EXPECT_TRUE(test::finish(std::move(applying)));
    ASSERT_TRUE(w.card(QStringLiteral("a")));
    EXPECT_EQ(w.card(QStringLiteral("a"))->connector->completed, true);
    ASSERT_TRUE(w.card(QStringLiteral("b")));
    EXPECT_EQ(w.card(QStringLiteral("b"))->title, QStringLiteral("Water plants"));
    EXPECT_TRUE(w.card(QStringLiteral("c")));
    // The cards of "a", "b" and "c": "b" is not added a second time and "mail:1" does not return
    // from an older copy of the list.
    EXPECT_EQ(coreState(*w.model).loops().size(), 3u);
}

TEST(RecipeConnectors, DoneAndUndoWriteOncePerPressAlsoWhenTheAnswerIsLost) {
    // How the answer to each write is lost after the server did it: not at
    // all, the connection closed before answering, or an answer's stream
    // begun (200, an event id) and ended, its take-up refused.
    enum class Lost { no, dropped, takeUpRefused };
    for (const Lost lost : {Lost::no, Lost::dropped, Lost::takeUpRefused}) {
        SCOPED_TRACE(int(lost));
        // True for both ways of losing the answer. The service has done the check-off in each
        // case; only the news of it is missing.
        const bool dropped = lost != Lost::no;
        TodoWorld w;
        w.server.tasks = {FakeTodoServer::task("9", "Send the invoice")};
        read(w);
        ASSERT_TRUE(w.card(QStringLiteral("9")));
        const auto lose = [lost](const Request&) {
            if (lost == Lost::dropped)
                return Reply::close();
            // One event with an id but no data, after which the stream ends. The client has
            // something to resume from but no answer yet, so it asks for the rest with a GET.
            Reply begun = Reply::json(200, "id: e1\nretry: 0\n\n");
            begun.headers = {{"Content-Type", "text/event-stream"}};
            return begun;
        };
        // Refuses that GET, so the answer cannot be had by resuming either.
        w.server.http.on("GET", QStringLiteral("/mcp"), Reply::json(404, R"({"error":"no such stream"})"));
        if (dropped) {
            w.server.tools[kComplete] = [&w, lose](const Request& r) {
                // The item leaves the list before the answer is lost, as when a service acts on a
                // request and the connection then fails.
                w.server.takeOut(QStringLiteral("9"));
                return lose(r);
            };
            w.server.tools[kReopen] = lose;
        }
        // A stream is taken up after the wait it names.
        const auto writesEnded = [&] {
            // The stream above names a wait of zero, so moving the clock by nothing is enough to
            // end it, and the time stays as it was.
            w.world.clock.advance(0);
            return sourcesState(*w.model).connectorWrites.empty();
        };
        list::markDone(*w.model, QStringLiteral("todoist:9"));
        ASSERT_TRUE(test::spinUntil(writesEnded)) << "the write never ended";
        // A lost answer must not make the client send the write again, because the service may
        // already have acted on it.
        EXPECT_EQ(w.server.count(kComplete), 1) << dropped;
        const Loop* card = w.card(QStringLiteral("9"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->status, LoopStatus::done);
        // A lost answer leaves the check-off unconfirmed, tells the user
        // nothing yet and has the list read at the next chance.
        EXPECT_EQ(card->connector->completed == true, !dropped);
        EXPECT_FALSE(problem(*w.model)) << dropped;
        EXPECT_EQ(sourcesState(*w.model).connectorsReadAt.contains(QStringLiteral("todoist")), !dropped);

        // The next read asks the list first; the item is gone, so nothing is
        // written again.
        test::setNow(*w.model, berlin(2025, 3, 5, 10, 5));
        // The five minutes matter when the answer came through, as that read time still stands.
        // After a lost answer it was dropped, and the read would be allowed at once.
        read(w);
        EXPECT_EQ(w.server.count(kComplete), 1) << dropped;
        EXPECT_EQ(w.server.calls().back(), kDue) << dropped;

        // Takes back the press made above, so the put-back goes through the same kind of loss as
        // the check-off did.
        sending::undoLast(*w.model);
        ASSERT_TRUE(test::spinUntil(writesEnded)) << "the write never ended";
        EXPECT_EQ(w.server.count(kReopen), 1) << dropped;
        // The card follows the user's press and not the service's answer, which in two of the
        // three rounds never came.
        EXPECT_EQ(w.card(QStringLiteral("9"))->status, LoopStatus::open);
    }
}

TEST(RecipeConnectors, TickingOffAToDoChecksOffEveryItemOfItsTaskOnceAndDismissingNone) {
    for (const bool done : {true, false}) {
        TodoWorld w;
        w.server.tasks = {FakeTodoServer::task("9", "Send the invoice"), FakeTodoServer::task("8", "Invoice Dana"),
                          FakeTodoServer::task("7", "Water the plants")};
        read(w);
        ASSERT_TRUE(w.card(QStringLiteral("8")) && w.card(QStringLiteral("9")));
        coreState(*w.model).mutateLoops([](std::vector<Loop>& loops) {
            // Ties the card of "8" to that of "9" as the same task. Only "9" is named below, so
            // whatever happens to "8" comes through this link.
            for (Loop& l : loops)
                if (l.id == u"todoist:8") l.sameAs = QStringLiteral("todoist:9");
        });
        // With `done` false the task is dismissed and not finished: its cards close here, but the
        // service is told nothing.
        list::finishTodo(*w.model, QStringLiteral("todoist:9"), done);
        ASSERT_TRUE(test::spinUntil([&] { return sourcesState(*w.model).connectorWrites.empty(); }))
            << "the write never ended";
        // Finishing writes once for "9" and once for "8", which leaves the service with "7" alone.
        // Dismissing writes nothing and leaves all three.
        EXPECT_EQ(w.server.count(kComplete), done ? 2 : 0) << done;
        EXPECT_EQ(w.server.tasks.size(), done ? 1 : 3) << done;
        EXPECT_EQ(w.card(QStringLiteral("8"))->status, LoopStatus::done) << done;
        EXPECT_EQ(w.card(QStringLiteral("7"))->status, LoopStatus::open) << done;
    }
}

TEST(RecipeConnectors, ALostCheckOffIsWrittenAgainOnlyWhenTheListStillHoldsIt) {
    TodoWorld w;
    w.server.tasks = {FakeTodoServer::task("9", "Send the invoice")};
    read(w);
    // The connection drops before the service did anything.
    w.server.tools[kComplete] = [](const Request&) { return Reply::close(); };
    list::markDone(*w.model, QStringLiteral("todoist:9"));
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(*w.model).connectorWrites.empty(); }))
        << "the write never ended";
    // From now on the service does the check-off and says so.
    w.server.tools[kComplete] = [&w](const Request& r) {
        w.server.takeOut(QStringLiteral("9"));
        return FakeTodoServer::toolText(r, QStringLiteral("done"), false);
    };
    // The time has not been moved: the lost write dropped the time of the last read, so the list
    // may be asked for again straight away.
    read(w);
    // The list comes before the second check-off, and finding the item still in it is what allows
    // that write.
    const std::vector<QString> calls{kDue, kComplete, kDue, kComplete};
    EXPECT_EQ(w.server.calls(), calls);
    EXPECT_EQ(w.card(QStringLiteral("9"))->connector->completed, true);
    test::setNow(*w.model, berlin(2025, 3, 5, 10, 5));
    read(w);
    EXPECT_EQ(w.server.count(kDue), 3);
    // The confirmed check-off ends it: the third read of the list brings no further write.
    EXPECT_EQ(w.server.count(kComplete), 2);
}

TEST(RecipeConnectors, ACheckOffCutOffByARestartIsNotWrittenBlindly) {
    for (const bool serviceTookIt : {true, false}) {
        QTemporaryDir folder;
        // Given a folder of its own, the model keeps its data where the test can copy it.
        TodoWorld w(folder.path());
        w.server.tasks = {FakeTodoServer::task("9", "Send the invoice")};
        read(w);
        // The program is killed while the check-off is on the wire: what is
        // on disk at that moment is all the next start knows.
        QTemporaryDir kept;
        // Runs while the request is being handled, so the copy shows the disk as it is with the
        // write sent and not yet answered.
        w.server.tools[kComplete] = [&](const Request&) {
            if (serviceTookIt)
                w.server.takeOut(QStringLiteral("9"));
            copyFolder(folder.path(), kept.path());
            return Reply::close();
        };
        list::markDone(*w.model, QStringLiteral("todoist:9"));
        // Both conditions are needed, as an empty set of writes would also be true before any
        // write had begun.
        ASSERT_TRUE(test::spinUntil([&] {
            return w.server.count(kComplete) == 1 && sourcesState(*w.model).connectorWrites.empty();
        })) << "the check-off never reached the service";
        // The old model goes first, and the next one starts from the copy. Whatever the old one
        // saved after the connection closed is therefore not known to the new one.
        w.model.reset();
        w.world.folder = kept.path();
        w.start();
        const Loop* card = w.card(QStringLiteral("9"));
        ASSERT_TRUE(card) << serviceTookIt;
        // Holds only if the done card is saved before its check-off is sent, because the copy was
        // made during that request.
        EXPECT_EQ(card->status, LoopStatus::done);
        EXPECT_EQ(card->resolution, QStringLiteral("Marked done"));
            // Replaces the handler that copied the folder and closed the connection, so that a
            // second write can be confirmed.
            w.server.tools[kComplete] = [&w](const Request& r) {
            w.server.takeOut(QStringLiteral("9"));
            return FakeTodoServer::toolText(r, QStringLiteral("done"), false);
        };
        read(w);
        // Asked the list first; written again only when the item was still due.
        EXPECT_EQ(w.server.count(kComplete), serviceTookIt ? 1 : 2) << serviceTookIt;
        EXPECT_EQ(w.card(QStringLiteral("9"))->status, LoopStatus::done);
    }
}

TEST(RecipeConnectors, TheStartFindsTheSignedInServicesInTheKeyring) {
    for (const bool stored : {true, false}) {
        TodoWorld w;
        if (!stored)
            w.store.remove(Keychain::connectorItem(QStringLiteral("todoist")));
        sourcesState(*w.model).connectorClients.clear();
        sourcesState(*w.model).setConnectedConnectors({});
        test::finish(connectors::startConnectors(*w.model));
        EXPECT_EQ(sourcesState(*w.model).connectedConnectors(),
                  stored ? TextSet{QStringLiteral("todoist")} : TextSet{})
            << stored;
        // Stored credentials are enough to count as connected; the start asks nothing of the
        // service itself.
        EXPECT_TRUE(w.server.http.requests().empty());
    }
}

TEST(RecipeConnectors, ConnectingSignsInThenReadsAtOnce) {
    struct Case {
        const char* name;
        std::optional<APIError::Kind> failure;
    };
    const Case cases[] = {{"signed in", std::nullopt}, {"declined", APIError::Kind::signInDeclined}};
    for (const Case& c : cases) {
        TodoWorld w;
        w.server.tasks = {FakeTodoServer::task("1", "Pay rent")};
        // This read, one minute before the sign-in, would hold back the next one under the
        // five-minute pacing. That makes the read after connecting show that it does not wait its
        // turn.
        read(w); // a minute ago
        sourcesState(*w.model).setConnectedConnectors({});
        test::setNow(*w.model, berlin(2025, 3, 5, 10, 1));
        QString page;
        const connectors::RecipeSignIn kept = connectors::recipeSignIn();
        connectors::recipeSignIn() = [&](AppModel&, std::shared_ptr<MCPAuth>,
                                         QString donePage) -> QCoro::Task<std::expected<void, RequestError>> {
            page = donePage;
            // A refusal travels the same way a real failed sign-in would, as the error of the
            // expected result.
            if (c.failure)
                co_return std::unexpected(RequestError{APIError::of(*c.failure, QStringLiteral("You said no."))});
            co_return {};
        };
        test::finish(connectors::connectRecipe(*w.model, QStringLiteral("todoist")));
        connectors::recipeSignIn() = kept;
        EXPECT_EQ(page, QStringLiteral("Brenvix can see what's due in Todoist now. You can close this tab."));
        EXPECT_EQ(sourcesState(*w.model).connectedConnectors().contains(QStringLiteral("todoist")),
                  !c.failure)
            << c.name;
        // Counts the read made before connecting: signing in adds one more, while a refused
        // sign-in adds none.
        EXPECT_EQ(w.server.count(kDue), c.failure ? 1 : 2) << c.name;
        // A refused sign-in is recorded as a problem of this source.
        EXPECT_EQ(problem(*w.model).has_value(), c.failure.has_value()) << c.name;
    }
}

TEST(RecipeConnectors, DisconnectingClosesTheOpenCards) {
    TodoWorld w;
    w.server.tasks = {FakeTodoServer::task("1", "Pay rent"), FakeTodoServer::task("2", "Water plants")};
    read(w);
    // Put there by hand, so that the check at the end shows disconnecting clears it.
    recordProblem(*w.model, QStringLiteral("Todoist is down"),
                  ErrorSource::connector(QStringLiteral("todoist")));
    // Disconnecting follows straight after, without waiting for this check-off to end.
    list::markDone(*w.model, QStringLiteral("todoist:2"));
    connectors::disconnectRecipe(*w.model, QStringLiteral("todoist"));
    EXPECT_TRUE(sourcesState(*w.model).connectedConnectors().empty());
    // This wording is one of those that let a done card reopen when its item is listed again, as
    // DoneCardsComeBackOrAreCheckedOffAgain shows.
    EXPECT_EQ(w.card(QStringLiteral("1"))->resolution, QStringLiteral("Todoist disconnected"));
    // The card was already done, so disconnecting leaves its own resolution in place.
    EXPECT_EQ(w.card(QStringLiteral("2"))->resolution, QStringLiteral("Marked done"));
    EXPECT_FALSE(problem(*w.model));
    // The stored sign-in goes too; left behind, it would count as a connection at the next start.
    EXPECT_FALSE(w.store.items().contains(Keychain::connectorItem(QStringLiteral("todoist"))));
}

} // namespace brx::recipe_connectors_test
