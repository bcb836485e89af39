// The to-do service's row in Settings → Accounts: "Connect" waits for the
// browser sign-in the composition hands in (pressed again, it starts
// another), "Disconnect" takes the service's cards off the list.

#include "connectors/RecipeCards.h"
#include "connectors/RecipeSignIn.h"
#include "foundation/APIError.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/TrackedUsage.h"
#include "service/LoopbackSignIn.h"
#include "windows/AccountSettingsPage.h"

#include "tests/connectors/TodoWorld.h"
#include "tests/support/Async.h"
#include "tests/support/Gate.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx::todo_row_test {

using test::TodoWorld;

namespace {

QVariantMap control(const windows::AccountSettingsPage& page, const QString& title) {
    for (const QVariant& row : page.taskRows())
        if (row.toMap().value(QStringLiteral("title")).toString() == u"Todoist")
            for (const QVariant& c : row.toMap().value(QStringLiteral("controls")).toList())
                if (c.toMap().value(QStringLiteral("title")).toString() == title)
                    return c.toMap();
    return {};
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(TodoRow, DisconnectTakesTheCardsOff) {
    TodoWorld w;
    const connectors::ConnectorRecipe& r = w.recipe();
    ASSERT_TRUE(test::finish(connectors::applyConnectorItems(*w.model, {{QStringLiteral("1"), QStringLiteral("Pay rent"), {}}},
                                                             true, {r.id, r.name, r.symbol}, {})));
    windows::AccountSettingsPage page(*w.model);
    page.press(control(page, QStringLiteral("Disconnect")).value(QStringLiteral("key")).toInt());
    EXPECT_TRUE(sourcesState(*w.model).connectedConnectors().empty());
    EXPECT_EQ(w.card(QStringLiteral("1"))->resolution, QStringLiteral("Todoist disconnected"));
    settle();
    EXPECT_TRUE(control(page, QStringLiteral("Connect")).value(QStringLiteral("key")).isValid());
}

// A second press of "Connect" while a sign-in waits (its tab may have been
// closed) starts another; the newer one takes the older one's place, and
// only the newer one says how it went.
TEST(TodoRow, ConnectPressedAgainStartsAnotherSignIn) {
    TodoWorld w;
    sourcesState(*w.model).setConnectedConnectors({});
    const connectors::RecipeSignIn kept = connectors::recipeSignIn();
    connectors::recipeSignIn() = {};
    {
        // No sign-in at hand: the button says why it does nothing.
        windows::AccountSettingsPage page(*w.model);
        const QVariantMap connect = control(page, QStringLiteral("Connect"));
        EXPECT_FALSE(connect.value(QStringLiteral("enabled")).toBool());
        EXPECT_TRUE(connect.value(QStringLiteral("help")).toString().endsWith(u"not in this build yet"));
    }
    int signIns = 0;
    test::Gate replaced;
    connectors::recipeSignIn() = [&](AppModel&, std::shared_ptr<MCPAuth>,
                                     QString) -> QCoro::Task<std::expected<void, RequestError>> {
        if (++signIns == 1) {
            co_await test::GateWait{&replaced};
            co_return std::unexpected(RequestError{LoopbackSignIn::startedAgain(QStringLiteral("Todoist"))});
        }
        replaced.release();
        co_return {};
    };
    windows::AccountSettingsPage page(*w.model);
    for (int press = 1; press <= 2; ++press) {
        const QVariantMap connect = control(page, QStringLiteral("Connect"));
        ASSERT_TRUE(connect.value(QStringLiteral("enabled")).toBool()) << press;
        page.press(connect.value(QStringLiteral("key")).toInt());
    }
    EXPECT_TRUE(test::spinUntil([&] { return !sourcesState(*w.model).connectedConnectors().empty(); }));
    connectors::recipeSignIn() = kept;
    EXPECT_EQ(signIns, 2);
    EXPECT_TRUE(std::ranges::none_of(usageTracked(*w.model),
                                     [](const TrackedUsage& u) { return u.name == u"account_connect_failed"; }));
    EXPECT_TRUE(test::spinUntil([&] { return w.server.count(QStringLiteral("find-tasks-by-date")) == 1; }));
}

} // namespace brx::todo_row_test
