// The "Other apps" rows, their "Add" menu, and adding an app by its server's
// address: which addresses are refused, and one add per host at a time.

#include "windows/AccountsConnectorRows.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "tests/support/Async.h"
#include "tests/support/Text.h"
#include "tests/windows/ModelWithDefaults.h"

#include <QCoro/QCoroTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::connectorrowstest {
namespace {

using namespace accounts;

// Checks the rules for a typed server address, the rows and menu built from lists of added apps,
// and a full add through a model with a stubbed sign-in. The first two tests pass plain values in
// and compare what comes back, with the helper here making the added apps. The last one starts
// overlapping coroutines and runs the event loop until the first ends, then reads the kept app
// back from the preferences and builds its row from the model.
CustomConnector addedApp(const char* id, const char* server, std::optional<QString> tool = std::nullopt) {
    CustomConnector app;
    app.id = QString::fromLatin1(id);
    app.name = QStringLiteral("App ") + app.id;
    app.server = Url(QString::fromLatin1(server));
    app.tool = std::move(tool);
    return app;
}

TEST(ConnectorAddress, RefusesWhatIsNoServerOrCarriesASignIn) {
    const std::vector<CustomConnector> added{addedApp("a", "https://mcp.example.com/mcp"),
                                             addedApp("b", "https://xn--bcher-kva.example/mcp")};
    const QString notAnAddress = QStringLiteral("That doesn't look like a server's address. It starts with https://");
    struct Case {
        const char* typed;
        std::optional<QString> problem;
    };
    for (const Case& c : {
             Case{"", notAnAddress},
             Case{"https:host/x", notAnAddress},
             Case{"http://mcp.other.com/mcp", notAnAddress},
             Case{"  https://mcp.other.com/mcp  ", std::nullopt},
             Case{"https://user:pw@mcp.other.com/mcp",
                  QStringLiteral("Leave the name and password out of the address: Brenvix signs in to the app in "
                                 "your browser.")},
             Case{"https://mcp.other.com/mcp?team=1&api_key=abc",
                  QStringLiteral("Leave \"api_key\" out of the address: it looks like a secret, and Brenvix signs in "
                                 "to the app in your browser.")},
             Case{"https://MCP.Example.com/other", QStringLiteral("That app is added already.")},
             Case{"https://bücher.example/sse", QStringLiteral("That app is added already.")},
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(connectorAddressProblem(QString::fromUtf8(c.typed), added), c.problem);
    }
}

TEST(OtherAppsRows, TheAddMenuOffersKnownAppsNotAddedYet) {
    // With no apps added there is still one row, the one that carries the menu.
    const OtherAppsGroup none = otherAppsGroup({}, {}, std::nullopt);
    ASSERT_EQ(none.rows.size(), 1u);
    const RowControl& menu = none.rows[0].trailing.at(0);
    EXPECT_EQ(menu.help, u"Add Notion in one click, or any app by its MCP server's address");
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].title, u"Notion");
    EXPECT_TRUE(menu.items[1].dividerBefore);

    // The third argument names the known app whose sign-in is running. Its item keeps its place in
    // the menu but can't be pressed.
    const OtherAppsGroup signingIn = otherAppsGroup({}, {}, QStringLiteral("Notion"));
    EXPECT_EQ(signingIn.rows[0].trailing[0].items[0].title, u"Notion: signing in…");
    EXPECT_FALSE(signingIn.rows[0].trailing[0].items[0].enabled);
    EXPECT_TRUE(signingIn.rows[0].trailing[0].items[1].enabled) << "Other app… stays open";
    EXPECT_EQ(signingIn.rows[0].state,
              windows::connectionState(RowKind::off, QStringLiteral("Any app with an MCP server, for context in drafts")));

    // App "n" has neither Notion's name nor its usual path, yet its host is enough to take Notion
    // off the menu. The problem texts are keyed by app id, so "x" gets the one given here.
    const OtherAppsGroup notion = otherAppsGroup(
        {addedApp("n", "https://MCP.notion.com/other", QStringLiteral("search")), addedApp("x", "https://x.com/mcp")},
        {{QStringLiteral("x"), QStringLiteral("App x has no read-only search Brenvix can use, so it isn't asked anything.")}},
        std::nullopt);
    ASSERT_EQ(notion.rows.size(), 3u);
    EXPECT_EQ(notion.rows[0].state.detail, u"Asked about people you write to");
    EXPECT_EQ(notion.rows[1].state.kind, RowKind::problem);
    EXPECT_EQ(notion.rows[1].state.fullDetail,
              u"App x has no read-only search Brenvix can use, so it isn't asked anything.");
    EXPECT_EQ(notion.rows[1].trailing[0].help, u"Stop asking App x, and sign out of it");
    // The menu row comes after the two app rows. With no known app left above "Other app…", there
    // is nothing for a divider to separate.
    const RowControl& onlyOther = notion.rows[2].trailing[0];
    ASSERT_EQ(onlyOther.items.size(), 1u);
    EXPECT_FALSE(onlyOther.items[0].dividerBefore);
    EXPECT_EQ(onlyOther.help, u"Add any app by its MCP server's address");
}

// Two presses of "Connect" on one address while the first sign-in runs, and
// the same host typed differently: one app is kept.
TEST(AddingConnectors, OneAddPerHostAtATime) {
    test::ModelWithDefaults w;
    AppModel& m = w.model;
    int signIns = 0;
    ConnectorSignInFn signIn = [&](QUrl) -> QCoro::Task<ConnectorSignIn> {
        ++signIns;
        // This pause keeps the first add unfinished while the other two start. Without it the
        // first would be over before the second press, and only the check against kept apps would
        // be tested.
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        co_return ConnectorSignIn{std::nullopt, QStringLiteral("Wiki"), std::nullopt, std::nullopt};
    };
    // An empty optional means success, so a result still pending needs a text of its own.
    std::vector<std::optional<QString>> results(3, QStringLiteral("not yet"));
    // The coroutine reaches its captures through this lambda object after it resumes, so the
    // lambda has to outlive the tasks.
    auto press = [&](int i, const char* typed) -> QCoro::Task<void> {
        results[i] = co_await addCustomConnector(m, QString::fromLatin1(typed), signIn);
    };
    auto a = press(0, "https://wiki.example.com/mcp");
    auto b = press(1, "https://wiki.example.com/mcp");
    auto c = press(2, "https://WIKI.example.com/sse");
    // Only the first result is waited for, so the two refusals must have arrived by the time the
    // first add ends.
    ASSERT_TRUE(test::spinUntil([&] { return results[0] != QStringLiteral("not yet"); }));
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(results[1], QStringLiteral("That app is added already."));
    EXPECT_EQ(results[2], QStringLiteral("That app is added already."));
    // The refused presses never got as far as a sign-in.
    EXPECT_EQ(signIns, 1);
    ASSERT_EQ(coreState(m).prefs().customConnectors.size(), 1u);
    const CustomConnector& app = coreState(m).prefs().customConnectors[0];
    EXPECT_EQ(app.name, u"Wiki");
    const OtherAppsGroup group = otherAppsGroup(m, std::nullopt);
    // The stub returned no tool, which is what turns the kept app's row into a problem.
    EXPECT_EQ(group.rows[0].state.fullDetail, u"Wiki has no read-only search Brenvix can use, so it isn't asked anything.");
    // Once that add ended, the host is free again and says it is added.
    EXPECT_EQ(test::finish(addCustomConnector(m, QStringLiteral("https://wiki.example.com/mcp"), signIn)),
              QStringLiteral("That app is added already."));
}

} // namespace
} // namespace brx::connectorrowstest
