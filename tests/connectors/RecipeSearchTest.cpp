// Searching the connected to-do service for a person's first name: whole
// words in any case, the name taken as itself, at most five titles, and a
// search that is slower than five seconds aborted with nothing to show.

#include "connectors/RecipeSearch.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/Toast.h"

#include "tests/connectors/TodoWorld.h"
#include "tests/support/Async.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::recipe_search_test {

using test::FakeTodoServer;
using test::TodoWorld;
using Reply = FakeTodoServer::Reply;
using Request = FakeTodoServer::Request;

namespace {

// The search tool answers these titles, whatever it is asked.
void answerTitles(TodoWorld& w, const std::vector<const char*>& titles) {
    // The handler keeps its own copy of the titles because it runs later, when the search calls
    // the tool, long after this function has returned. Ids are just the positions "0", "1" and so
    // on.
    w.server.tools[QStringLiteral("find-tasks")] = [titles](const Request& r) {
        QJsonArray tasks;
        for (std::size_t i = 0; i < titles.size(); ++i)
            tasks.append(FakeTodoServer::task(QString::number(i), QString::fromUtf8(titles[i])));
        // The titles travel only in the structured object. The text part says "found", so a search
        // that read the text instead would match nothing.
        return FakeTodoServer::toolText(r, QStringLiteral("found"), false, QJsonObject{{QStringLiteral("tasks"), tasks}});
    };
}

std::vector<QString> search(TodoWorld& w, const char* name) {
    return test::finish(connectors::searchRecipeConnectors(*w.model, QString::fromUtf8(name)));
}

} // namespace

TEST(RecipeSearch, TitlesThatNameThePerson) {
    struct Case {
        const char* name;
        std::vector<const char*> titles;
        std::vector<const char*> found;
    };
    const Case cases[] = {
        {"Dadi", {"Send Dadi the deck", "Lenard's review", "Dadison report", "call DADI back"},
         {"Open in Todoist: Send Dadi the deck; call DADI back"}},
        // The name is matched as written, never as a pattern.
        {"Jo.n", {"Call John", "Thank Jo.n"}, {"Open in Todoist: Thank Jo.n"}},
        {"Dadi", {"Dadi 1", "Dadi 2", "Dadi 3", "Dadi 4", "Dadi 5", "Dadi 6", "Dadi 7"},
         {"Open in Todoist: Dadi 1; Dadi 2; Dadi 3; Dadi 4; Dadi 5"}},
        {"Omar", {"Send Dadi the deck"}, {}},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        answerTitles(w, c.titles);
        std::vector<QString> expected;
        for (const char* text : c.found)
            expected.push_back(QString::fromUtf8(text));
        EXPECT_EQ(search(w, c.name), expected) << c.name;
        const std::vector<Request>& requests = w.server.http.requests();
        ASSERT_FALSE(requests.empty());
        // The fake ignores the limit and sends seven titles in the third case, so the five in the
        // result show that the search also cuts the list itself. "Jo.n" must go out unescaped.
        EXPECT_EQ(FakeTodoServer::argumentsOf(requests.back()),
                  (QJsonObject{{QStringLiteral("limit"), 5}, {QStringLiteral("searchText"), QString::fromUtf8(c.name)}}));
    }
}

TEST(RecipeSearch, FailuresGiveNothing) {
    struct Case {
        const char* name;
        bool connected;
        std::function<Reply(const Request&)> answer;
    };
    // The first two answers carry the name in their text on purpose: neither an error's text nor
    // plain text without a task list may be shown as a result.
    const Case cases[] = {
        {"error answer", true,
         [](const Request& r) { return FakeTodoServer::toolText(r, QStringLiteral("Dadi: no access"), true); }},
        {"no list", true, [](const Request& r) { return FakeTodoServer::toolText(r, QStringLiteral("Dadi"), false); }},
        {"connection lost", true, [](const Request&) { return Reply::close(); }},
        {"not connected", false, {}},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        if (!c.connected) sourcesState(*w.model).setConnectedConnectors({});
        // An empty std::function must not be installed as a handler, since calling one throws.
        if (c.answer)
            w.server.tools[QStringLiteral("find-tasks")] = c.answer;
        EXPECT_TRUE(search(w, "Dadi").empty()) << c.name;
        // An empty result alone would look the same as a failed call, so this also checks that no
        // call went out.
        if (!c.connected) {
            EXPECT_TRUE(w.server.calls().empty());
        }
    }
}

TEST(RecipeSearch, ASlowSearchIsAbortedAtFiveSeconds) {
    TodoWorld w;
    w.server.tools[QStringLiteral("find-tasks")] = [](const Request&) { return Reply::hang(); };
    // The optional tells a search that is still running from one that ended with an empty list.
    std::optional<std::vector<QString>> found;
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name
    // that outlives the suspended task.
    auto run = [&]() -> QCoro::Task<> { found = co_await connectors::searchRecipeConnectors(*w.model, "Dadi"); };
    QCoro::Task<> running = run();
    // The clock may move only once the request has arrived. Otherwise the five seconds might not
    // be counted against a call that is under way.
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(QStringLiteral("find-tasks")) == 1; }));
    w.world.clock.advance(4.9);
    // Lets a timeout that fired too early deliver its result before the check below; without it
    // the check could pass by accident.
    QCoreApplication::processEvents();
    EXPECT_FALSE(found);
    w.world.clock.advance(0.1);
    ASSERT_TRUE(test::spinUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(found->empty());
    // The losing call is aborted: its connection goes.
    EXPECT_TRUE(test::spinUntil([&] { return w.server.http.openConnections() == 0; }));
}

} // namespace brx::recipe_search_test
