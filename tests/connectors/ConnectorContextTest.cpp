// What the services know about a card's person: the to-do service's block
// for the first name, kept for ten minutes per person, and nothing at all
// for a demo card, a one-letter name or before the user agreed to share.

#include "connectors/ConnectorContext.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesTypes.h"
#include "model/Toast.h"

#include "tests/connectors/TodoWorld.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "state/Preferences.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx::connector_context_test {

using test::FakeTodoServer;
using test::TodoWorld;
using Request = FakeTodoServer::Request;

namespace {

// Replaces the fake server's find-tasks handler, so a test can call it again midway to change what
// the service says. The handler keeps its own copy of the titles because it runs long after this
// function has returned. It ignores the request's arguments and sends back every title, with the
// positions "0", "1" and so on as task ids. An empty list gives a successful answer with no tasks,
// not an error.
void answerTitles(TodoWorld& w, QStringList titles) {
    w.server.tools[QStringLiteral("find-tasks")] = [titles](const Request& r) {
        QJsonArray tasks;
        for (qsizetype i = 0; i < titles.size(); ++i)
            tasks.append(FakeTodoServer::task(QString::number(i), titles[i]));
        return FakeTodoServer::toolText(r, QStringLiteral("found"), false, QJsonObject{{QStringLiteral("tasks"), tasks}});
    };
}

Loop cardAbout(const char* name, const char* address) {
    Loop card = test::loop(QStringLiteral("gmail:1"));
    card.counterpart = QString::fromUtf8(name);
    card.counterpartEmail = QString::fromUtf8(address);
    return card;
}

} // namespace

TEST(ConnectorContext, TheToDosThatNameThePersonAreKeptForTenMinutes) {
    TodoWorld w;
    // The second title doesn't name the person. As the fake returns both whatever it is asked, the
    // block expected below can only lack it if the code under test filters the answer itself.
    answerTitles(w, {QStringLiteral("Send Dadi the deck"), QStringLiteral("Water the plants")});
    // The address has capitals on purpose: the cache is checked further down under the lower-case
    // form.
    const Loop card = cardAbout("Dadi Lee", "Dadi@Example.com");
    const Timestamp start = coreState(*w.model).exactNow;
    EXPECT_EQ(test::finish(connectors::connectorContext(*w.model, card)),
              QStringLiteral("Open in Todoist: Send Dadi the deck"));
    EXPECT_EQ(w.server.count(QStringLiteral("find-tasks")), 1);

    // Within ten minutes the kept answer stands, also when it changed there.
    answerTitles(w, {});
    // One second short of the limit, counted from the first ask, is the last moment tested at
    // which the kept answer still counts.
    test::setNow(*w.model, start + (connectors::kConnectorContextSeconds - 1));
    EXPECT_EQ(test::finish(connectors::connectorContext(*w.model, card)),
              QStringLiteral("Open in Todoist: Send Dadi the deck"));
    EXPECT_EQ(w.server.count(QStringLiteral("find-tasks")), 1);

    // Then it is asked again; nothing found is kept as such.
    test::setNow(*w.model, start + connectors::kConnectorContextSeconds);
    // At exactly the limit the entry has run out, so the server is asked a second time and its
    // new, empty list gives no block.
    EXPECT_EQ(test::finish(connectors::connectorContext(*w.model, card)), std::nullopt);
    EXPECT_EQ(w.server.count(QStringLiteral("find-tasks")), 2);
    // The entry exists although its answer is empty. Without it, the next ask for the same person
    // would go to the server again and the count below would be 3.
    ASSERT_TRUE(sourcesState(*w.model).connectorContextCache.contains(QStringLiteral("dadi@example.com")));
    EXPECT_EQ(test::finish(connectors::connectorContext(*w.model, card)), std::nullopt);
    EXPECT_EQ(w.server.count(QStringLiteral("find-tasks")), 2);
}

TEST(ConnectorContext, NothingIsAskedOrKeptWithoutAPersonOrConsent) {
    // Each case breaks one condition of a setup that would otherwise give a block, so an empty
    // result can be put down to that one change.
    struct Case {
        const char* what;
        std::function<void(TodoWorld&, Loop&)> change;
    };
    const Case cases[] = {
        {"a demo card", [](TodoWorld&, Loop& c) { c.isDemo = true; }},
        {"a one-letter name", [](TodoWorld&, Loop& c) { c.counterpart = QStringLiteral("J"); }},
        {"no consent to share",
         [](TodoWorld& w, Loop&) {
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TodoWorld w;
        // The server has a matching to-do ready, so an empty result can't come from having nothing
        // to find.
        answerTitles(w, {QStringLiteral("Send Dadi the deck")});
        Loop card = cardAbout("Dadi Lee", "dadi@example.com");
        c.change(w, card);
        EXPECT_EQ(test::finish(connectors::connectorContext(*w.model, card)), std::nullopt);
        EXPECT_EQ(w.server.count(QStringLiteral("find-tasks")), 0);
        // Had an empty answer been kept here, it would still stand for a while after the user
        // agreed to share.
        EXPECT_TRUE(sourcesState(*w.model).connectorContextCache.empty());
    }
}

} // namespace brx::connector_context_test
