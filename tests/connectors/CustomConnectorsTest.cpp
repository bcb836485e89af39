// Adding an app by its MCP server's address in Settings → Accounts, as a new
// user does it, against a fake MCP server with its authorization server and
// a fake browser; the launch pass that chooses the search again; and asking
// the added apps for context.

#include "connectors/CustomConnectors.h"
#include "connectors/CustomConnectorAsks.h"
#include "connectors/MCPDiscovery.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/AccountSettingsPage.h"
#include "windows/AccountsRowRule.h"

#include <QJsonArray>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::customconnectors_test {

using test::FakeBrowser;
using test::FakeMCPServer;
using test::FakeMCPWithSignIn;
using test::SignInSetup;
using Reply = test::FakeHttpServer::Reply;

namespace {

// Describes a tool as a server lists it, with a single string argument called "query". The name
// and the read-only hint are what the tests vary to make a tool fit or not fit as the app's
// search.
QJsonObject toolJson(const char* name, bool readOnly = true) {
    return QJsonObject{{"name", name},
                       {"annotations", QJsonObject{{"readOnlyHint", readOnly}}},
                       {"inputSchema", QJsonObject{{"type", "object"},
                                                   {"properties", QJsonObject{{"query", QJsonObject{{"type", "string"}}}}}}}};
}

// Allows sign-in with servers on the loopback address, where the fakes listen, for as long as the
// object lives. The destructor takes the permission back even when an assertion ends a test early,
// so it doesn't leak into later tests.
struct Loopback {
    Loopback() { allowLoopbackSignInForTesting(true); }
    ~Loopback() { allowLoopbackSignInForTesting(false); }
};

// A new user's model, the settings' accounts page, and a browser that does
// what the test tells it.
struct World {
    // The order of these members matters. The loopback permission comes first and so outlasts the
    // rest, the browser needs the clock of the model's world, and the page comes last so that it
    // is destroyed before the model it refers to.
    Loopback loopback;
    test::FakeSecretStore store;
    test::ModelWithDefaults w;
    AppModel& model = w.model;
    FakeBrowser browser{w.world.clock};
    std::unique_ptr<windows::AccountSettingsPage> page;

    World() {
        // The fake keyring is in place before the page is made, which is why the page is a pointer
        // filled in here and not a plain member.
        store.install();
        page = std::make_unique<windows::AccountSettingsPage>(model);
    }
    // This is the live list in the preferences, not a copy. Copy an app out of it before doing
    // anything that changes the list.
    const std::vector<CustomConnector>& added() const { return coreState(model).prefs().customConnectors; }
    // The "Other apps" row titled `title`; empty when there is none.
    QVariantMap row(const QString& title) const {
        for (const QVariant& r : page->otherAppRows())
            if (r.toMap().value("title").toString() == title)
                return r.toMap();
        return {};
    }
    // "Other app…", the address pasted, "Connect".
    void addTyped(const QString& address) {
        page->press(page->keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
        page->setAddingConnector(address);
        page->connectTyped();
    }
    // Answers the authorization page as soon as it is opened, for tests that don't look at it in
    // between. Call it before the address is submitted.
    void comeBackWithCode() {
        browser.onOpen = [this](const QUrl& opened) {
            browser.browse({FakeBrowser::redirectWithCode(opened, QStringLiteral("code-1"))});
        };
    }
    bool secretKeptFor(const QString& id) const { return store.items().contains(Keychain::customConnectorItem(id)); }
};

} // namespace

TEST(CustomConnectors, SuggestedNames) {
    // The name comes from the label before the last one, with its first letter made a capital:
    // wiki.example.com gives "Example", not "Wiki". A host with a single label is used whole, an
    // encoded international label is left encoded, and api.tools.ai falls back to "Connector".
    const std::pair<const char*, const char*> cases[] = {
        {"https://mcp.notion.com/mcp", "Notion"},       {"https://mcp.linear.app/sse", "Linear"},
        {"https://api.tools.ai/mcp", "Connector"},       {"https://wiki.example.com/mcp", "Example"},
        {"https://intranet/mcp", "Intranet"},            {"https://mcp.xn--bcher-kva.example/", "Xn--bcher-kva"},
    };
    for (const auto& [address, name] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(connectors::suggestedConnectorName(QUrl(QString::fromUtf8(address))), QString::fromUtf8(name));
    }
}

// Pasting the address and pressing Connect opens the authorization page in
// the browser; once the browser comes back with the code, the app's row is
// connected, named, and asked with the search it offers. Remove signs it
// out and deletes its keyring item.
TEST(CustomConnectors, AddedSignedInAndRemovedFromTheAccountsPage) {
    World world;
    FakeMCPWithSignIn server;
    // The tool that can write is listed first, so choosing notes-search shows that the choice
    // isn't simply the first tool offered.
    server.offerTools(QJsonArray{toolJson("create-page", false), toolJson("notes-search")});
    const QUrl address = server.http.url(QStringLiteral("/mcp"));
    const QString name = connectors::suggestedConnectorName(address);
    // Checked before Connect is pressed, so that the agreement seen later must come from adding
    // the app.
    EXPECT_FALSE(data::dataSharingAgreed(world.model));

    world.addTyped(address.toString());
    ASSERT_TRUE(test::spinUntil([&] { return world.browser.opened.size() == 1; }));
    const QUrl authorization = world.browser.opened[0];
    EXPECT_EQ(authorization.path(), u"/authorize");
    EXPECT_TRUE(data::dataSharingAgreed(world.model)) << "pressing Connect agrees to share data";
    // While the sign-in is still open in the browser, no half-added app may appear in the
    // preferences.
    EXPECT_TRUE(world.added().empty());

    world.browser.browse({FakeBrowser::redirectWithCode(authorization, QStringLiteral("code-1"))});
    ASSERT_TRUE(test::spinUntil([&] { return world.added().size() == 1; }));
    // A copy, because its id is still needed after Remove has emptied the list.
    const CustomConnector app = world.added()[0];
    EXPECT_EQ(app.name, name);
    EXPECT_EQ(app.server.text, address.toString());
    EXPECT_EQ(app.tool, u"notes-search");
    EXPECT_EQ(app.parameter, u"query");
    // This number marks the rules the tool was chosen under. The launch pass skips apps that carry
    // 2, so a newly added app isn't listed again at the next start.
    EXPECT_EQ(app.picker, 2);
    EXPECT_TRUE(world.secretKeptFor(app.id));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/token")).size(), 1u);
    EXPECT_EQ(server.posts(QStringLiteral("tools/list")).size(), 1u);
    // The page's rows may follow the preferences a little later, so they get a wait of their own.
    ASSERT_TRUE(test::spinUntil([&] { return !world.row(name).isEmpty(); }));
    const QVariantMap row = world.row(name);
    EXPECT_EQ(row.value("kind").toInt(), int(windows::ConnectionState::Kind::working));
    EXPECT_EQ(row.value("detail").toString(), u"Asked about people you write to");
    EXPECT_EQ(row.value("fullDetail").toString(), u"Asked about people you write to");
    EXPECT_EQ(world.row(QStringLiteral("Another app")).value("kind").toInt(),
              int(windows::ConnectionState::Kind::off));
    EXPECT_TRUE(world.page->alertMessage().startsWith(u"Paste the address")) << "no failure shown";

    world.page->press(world.page->keyOf(name, QStringLiteral("Remove")));
    ASSERT_TRUE(test::spinUntil([&] { return world.added().empty(); }));
    // Checked with no further wait: once the app is seen to be gone from the list, its keyring
    // item and its client must be gone too.
    EXPECT_FALSE(world.secretKeptFor(app.id));
    EXPECT_TRUE(sourcesState(world.model).customClients.empty());
    ASSERT_TRUE(test::spinUntil([&] { return world.row(name).isEmpty(); }));
}

// What adding leaves behind when it does not go all the way, and an app
// whose server has no search Brenvix can use.
TEST(CustomConnectors, AddingEdges) {
    // When `added` is false the case must set `failure`, and when it is true it must set
    // `problem`. The loop dereferences the one it needs without checking it.
    struct Case {
        const char* what;
        std::function<void(FakeMCPWithSignIn&)> arrange;
        bool added;
        std::optional<QString> failure;     // the alert's text after the add
        std::optional<QString> problem;     // the app's problem once added
    };
    const Case cases[] = {
        {"no tool qualifies",
         [](FakeMCPWithSignIn& s) { s.offerTools(QJsonArray{toolJson("search-docs"), toolJson("delete", false)}); },
         true, std::nullopt, QStringLiteral(" has no read-only search Brenvix can use, so it isn't asked anything.")},
        {"the server does not let apps register",
         [](FakeMCPWithSignIn& s) {
             SignInSetup closed;
             closed.registration = false;
             s.serve(closed);
         },
         false, QStringLiteral(" doesn't let apps register to sign in"), std::nullopt},
        {"the sign-in server does not take the S256 code challenge",
         [](FakeMCPWithSignIn& s) {
             SignInSetup plain;
             plain.s256 = false;
             s.serve(plain);
         },
         false, QStringLiteral("the sign-in server 127.0.0.1 doesn't take the S256 code challenge Brenvix signs in with"),
         std::nullopt},
        {"the tool list fails after the sign-in",
         [](FakeMCPWithSignIn& s) {
             // Only the tool list fails, so the sign-in has already produced credentials by then.
             // This is the case where adding has something to clean up.
             s.methods[QStringLiteral("tools/list")] = [](const FakeMCPServer::Request&) {
                 return Reply::json(500, "{}");
             };
         },
         false, QStringLiteral(" is having trouble."), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);

        World world;
        // Has to be set before the address is typed, since nothing else in the loop answers the
        // authorization page.
        world.comeBackWithCode();
        FakeMCPWithSignIn server;
        c.arrange(server);
        const QUrl address = server.http.url(QStringLiteral("/mcp"));
        const QString name = connectors::suggestedConnectorName(address);
        world.addTyped(address.toString());
        // Either outcome ends the wait, so a case that goes the wrong way fails at the checks
        // below instead of running out of time here.
        ASSERT_TRUE(test::spinUntil([&] { return !world.added().empty() || world.page->alertFailed(); }));
        // The agreement given by pressing Connect stays even when the add itself fails.
        EXPECT_TRUE(data::dataSharingAgreed(world.model));
        if (!c.added) {
            EXPECT_TRUE(world.added().empty());
            EXPECT_TRUE(sourcesState(world.model).customClients.empty());
            // The store began empty, so anything found in it here would be left over from the
            // failed add.
            EXPECT_TRUE(world.store.items().empty()) << "no sign-in is left in the keyring";
            EXPECT_TRUE(world.page->alertMessage().contains(*c.failure)) << world.page->alertMessage().toStdString();
            EXPECT_EQ(world.page->addingConnector(), address.toString()) << "the alert comes back with the address";
            continue;
        }
        ASSERT_EQ(world.added().size(), 1u);
        const CustomConnector app = world.added()[0];
        // The app is kept without a tool, although search-docs is read-only: that name doesn't
        // qualify. It still gets the current picker number, so the launch pass won't list its
        // tools again each time.
        EXPECT_FALSE(app.tool);
        EXPECT_FALSE(app.parameter);
        EXPECT_EQ(app.picker, 2);
        // Problems are filed under the app's id, while the text shown begins with its name.
        const ErrorSource source = ErrorSource::connector(app.id);
        EXPECT_EQ(accounts::problemText(world.model, source), name + *c.problem);
        test::finish(connectors::removeCustomConnector(world.model, app.id));
        EXPECT_EQ(accounts::problemText(world.model, source), std::nullopt) << "removing clears the problem";
    }
}

// At launch, apps chosen under other rules (or never) list their tools
// again, one at a time; an app chosen under these rules is not asked, and
// one removed while its list was on the way is not written back.
TEST(CustomConnectors, TheLaunchPassChoosesAgain) {
    World world;
    data::agreeToDataSharing(world.model);
    FakeMCPServer fresh, current, gone, useless;
    fresh.offerTools(QJsonArray{toolJson("search")});
    current.offerTools(QJsonArray{toolJson("search")});
    useless.offerTools(QJsonArray{toolJson("search-docs")});
    // Stores an app as an earlier run would have left it, with credentials in the keyring so that
    // its server can be asked without a sign-in. An app that was chosen before gets the tool
    // "old", which none of the servers offer, so a new choice would show.
    const auto stored = [&](const char* id, FakeMCPServer& s, std::optional<qint64> picker) {
        CustomConnector app;
        app.id = QString::fromLatin1(id);
        app.name = QString::fromLatin1(id);
        app.server = Url(s.http.url(QStringLiteral("/mcp")).toString());
        app.picker = picker;
        app.tool = picker ? std::optional(QStringLiteral("old")) : std::nullopt;
        world.store.put(Keychain::customConnectorItem(app.id),
                        MCPAuth::encode({"c", std::nullopt, "https://auth.example/token", "r", "t", std::nullopt,
                                         std::nullopt}));
        return app;
    };
    // The four apps cover never chosen, chosen under the current rules, chosen under earlier rules
    // and removed on the way, and never chosen with nothing usable on offer.
    coreState(world.model).mutatePrefs([&](Preferences& p) {
        p.customConnectors = {stored("fresh", fresh, std::nullopt), stored("current", current, 2),
                              stored("gone", gone, 1), stored("useless", useless, std::nullopt)};
    });
    // Removes the app from the preferences while its own request is being answered, then still
    // returns a usable search. The pass therefore has a valid choice in hand for an app that no
    // longer exists, and must not add it back.
    gone.methods[QStringLiteral("tools/list")] = [&](const FakeMCPServer::Request& r) {
        coreState(world.model).mutatePrefs([](Preferences& p) {
            std::erase_if(p.customConnectors, [](const CustomConnector& c) { return c.id == u"gone"; });
        });
        return Reply::json(200, test::rpcAnswer(r, QJsonObject{{"tools", QJsonArray{toolJson("search")}}}));
    };

    test::finish(connectors::pickCustomConnectorTools(world.model));

    // No request of any kind may reach this server, not just no tool list.
    EXPECT_TRUE(current.http.requests().empty());
    const std::vector<CustomConnector>& apps = world.added();
    // Three of the four are left and keep their order, so the positions below are fresh, current
    // and useless. It is an assertion because the lines after it index into the list.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].tool, u"search");
    EXPECT_EQ(apps[0].picker, 2);
    EXPECT_EQ(apps[1].tool, u"old") << "chosen under these rules: left as it is";
    EXPECT_EQ(apps[2].id, u"useless");
    EXPECT_FALSE(apps[2].tool);
    // Finding nothing counts as a choice too: the number is written although no tool is, and the
    // reason is recorded as the app's problem.
    EXPECT_EQ(apps[2].picker, 2);
    EXPECT_EQ(accounts::problemText(world.model, ErrorSource::connector(QStringLiteral("useless"))),
              QStringLiteral("useless has no read-only search Brenvix can use, so it isn't asked anything."));
    const QByteArray json = *encodeJson(apps[2]);
    // A tool and parameter that aren't set are left out of the JSON, not written as null. The keys
    // are expected in alphabetical order because that is how QJsonObject returns them.
    EXPECT_EQ(QJsonDocument::fromJson(json).object().keys(), (QStringList{"id", "name", "picker", "server"}));
}

} // namespace brx::customconnectors_test
