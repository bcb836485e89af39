// The accounts page carrying out what its rows, alert and confirmations ask:
// a Google sign-in the whole way through a fake Google, the "Add an app"
// alert, deleting everything against a fake service, the export, and the
// links it opens.

#include "connectors/GranolaNotes.h"
#include "data/DataSharing.h"
#include "data/UsageReporter.h"
#include "day/RemoveGoogle.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/SyncSteps.h"
#include "model/records/TrackedUsage.h"
#include "service/ServiceSession.h"
#include "service/YourData.h"
#include "shell/SyncCycles.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/Files.h"
#include "tests/support/Gate.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "windows/AccountSettingsPage.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::accounts_page_flows_test {
namespace {

using test::FakeBrowser;
using test::FakeHttpServer;
using PageReply = FakeHttpServer::Reply;
using windows::AccountSettingsPage;
using Kind = windows::ConnectionState::Kind;

// A served model out of demo mode with the user's own Google client and a
// fake Google that swaps the browser's code for tokens and names the
// address; a sync pass only counts itself.
struct PageWorld : test::ServedModelWithSecrets {
    test::FakeBrowser browser{world.clock};
    int passes = 0;

    PageWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.googleClientID = QStringLiteral("own.apps");
        });
        sourcesState(*model).mutateSecrets([](TextMap<QString>& s) {
            s[QString(Keychain::googleClientSecret)] = QStringLiteral("own-secret");
        });
        syncSteps(*model) = {shell::SyncStep{
            QLatin1StringView("count"), {}, [this](AppModel& m, shell::SyncPass&) -> QCoro::Task<void> {
                ++passes;
                sourcesState(m).setSyncing(false);
                co_return;
            }}};
        server.on("POST", test::kGoogleTokenPath,
                  PageReply::json(200, R"({"access_token":"ya29.ann","refresh_token":"1//ann","expires_in":3599})"));
        server.on("GET", test::kGmailProfilePath, [](const FakeHttpServer::Request& r) {
            return r.header("Authorization") == "Bearer ya29.ann"
                       ? PageReply::json(200, R"({"emailAddress":"ann@example.com"})")
                       : PageReply::json(401, "{}");
        });
        browser.onOpen = [this](const QUrl& page) {
            browser.browse({FakeBrowser::redirectWithCode(page, QStringLiteral("4/code"))});
        };
    }

    // The row titled `title` in `rows`.
    static QVariantMap row(const QVariantList& rows, const QString& title) {
        for (const QVariant& r : rows)
            if (r.toMap().value(QStringLiteral("title")).toString() == title)
                return r.toMap();
        return {};
    }
    // Lets the page's queued refresh run.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST(AccountsPageFlows, AGoogleSignInTurnsTheGmailRowFromOffToReadingToSynced) {
    PageWorld w;
    AppModel& m = *w.model;
    AccountSettingsPage page(m);
    const QVariantMap gmail = PageWorld::row(page.googleRows(), QStringLiteral("Gmail and Google Calendar"));
    ASSERT_FALSE(gmail.isEmpty());
    EXPECT_EQ(gmail.value(QStringLiteral("kind")).toInt(), int(Kind::off));
    EXPECT_FALSE(data::dataSharingAgreed(m));

    const int connect = page.keyOf(QStringLiteral("Gmail and Google Calendar"), QStringLiteral("Connect"));
    ASSERT_GE(connect, 0);
    page.press(connect);
    // Consent is recorded before the browser opens.
    EXPECT_TRUE(data::dataSharingAgreed(m));
    ASSERT_TRUE(test::spinUntil(
        [&] { return !sourcesState(m).googleAccounts().empty() && !sourcesState(m).signingInToGoogle(); }));
    ASSERT_TRUE(w.browser.settle());
    ASSERT_EQ(w.browser.opened.size(), 1u);
    PageWorld::settle();

    const QString ann = QStringLiteral("ann@example.com");
    QVariantMap account = PageWorld::row(page.googleRows(), ann);
    ASSERT_FALSE(account.isEmpty());
    EXPECT_EQ(account.value(QStringLiteral("kind")).toInt(), int(Kind::waiting));
    EXPECT_EQ(account.value(QStringLiteral("detail")).toString(), u"Gmail and Calendar · reading your inbox…");
    EXPECT_TRUE(page.addLineShown());

    sourcesState(m).mutateGoogleAccounts(
        [&](std::vector<GoogleAccount>& all) { all[0].syncedAt = envOf(m).clock->now(); });
    PageWorld::settle();
    account = PageWorld::row(page.googleRows(), ann);
    EXPECT_EQ(account.value(QStringLiteral("kind")).toInt(), int(Kind::working));
    EXPECT_TRUE(account.value(QStringLiteral("detail")).toString().startsWith(u"Gmail and Calendar · synced "))
        << account.value(QStringLiteral("detail")).toString().toStdString();
}

// "Disconnect…" asks first; cancelling leaves the account, and the Drive
// row's "Disconnect" turns Drive off at once.
TEST(AccountsPageFlows, DisconnectAsksFirstAndDriveGoesAtOnce) {
    PageWorld w;
    AppModel& m = *w.model;
    sourcesState(m).setGoogleAccounts({test::googleAccount(QStringLiteral("Ann@Example.com"))});
    sourcesState(m).setDriveAccounts({QStringLiteral("ann@example.com")});
    AccountSettingsPage page(m);

    page.press(page.keyOf(QStringLiteral("Ann@Example.com"), QStringLiteral("Disconnect…")));
    EXPECT_TRUE(page.disconnectShown());
    EXPECT_EQ(page.disconnectTitle(), u"Disconnect Ann@Example.com?");
    EXPECT_EQ(page.disconnectMessage(), google::accountRemovalNote(m, QStringLiteral("Ann@Example.com")));
    page.cancelDisconnect();
    EXPECT_FALSE(page.disconnecting());
    EXPECT_EQ(sourcesState(m).googleAccounts().size(), 1u);

    page.press(page.keyOf(QStringLiteral("Google Drive"), QStringLiteral("Disconnect")));
    EXPECT_TRUE(sourcesState(m).driveAccounts().empty());
    PageWorld::settle();
    EXPECT_EQ(PageWorld::row(page.driveRows(), QStringLiteral("Google Drive")).value(QStringLiteral("kind")).toInt(),
              int(Kind::off));
}

// A control whose operation this build lacks shows, disabled, saying so;
// pressing it does nothing.
TEST(AccountsPageFlows, ControlsOfMissingOperationsAreDisabled) {
    PageWorld w;
    AccountSettingsPage page(*w.model);
    const QVariantMap granola = PageWorld::row(page.messageRows(), QStringLiteral("Granola"));
    const QVariantMap connect = granola.value(QStringLiteral("controls")).toList().value(0).toMap();
    EXPECT_EQ(connect.value(QStringLiteral("title")).toString(), u"Connect");
    // The meeting-notes sign-in is built: its Connect is on and records the
    // consent as it starts.
    EXPECT_TRUE(connect.value(QStringLiteral("enabled")).toBool());
    EXPECT_FALSE(connect.value(QStringLiteral("help")).toString().endsWith(u"not in this build yet"));
    page.press(connect.value(QStringLiteral("key")).toInt());
    EXPECT_TRUE(data::dataSharingAgreed(*w.model));
    // The Slack row's set-up opens its sheet.
    page.press(page.keyOf(QStringLiteral("Slack"), QStringLiteral("Set up…")));
    EXPECT_EQ(page.setup(), SetupSheet::slack);
}

// Connect on the Granola row stays enabled while its sign-in runs, and a
// second press starts another sign-in (the first tab may have been closed).
TEST(AccountsPageFlows, GranolaConnectPressedAgainStartsAnotherSignIn) {
    test::LoopbackSignInAllowed loopback;
    PageWorld w;
    AppModel& m = *w.model;
    const QString discovery = QStringLiteral("/.well-known/oauth-protected-resource/mcp");
    w.server.on("GET", discovery, PageReply::hang());
    dayState(m).granola = test::granolaNotesAt(w.server.url(QStringLiteral("/mcp")).toString(), w.http, w.world.clock);
    AccountSettingsPage page(m);
    const auto connect = [&] {
        return PageWorld::row(page.messageRows(), QStringLiteral("Granola"))
            .value(QStringLiteral("controls")).toList().value(0).toMap();
    };
    for (int signIns = 1; signIns <= 2; ++signIns) {
        ASSERT_TRUE(connect().value(QStringLiteral("enabled")).toBool()) << signIns;
        page.press(connect().value(QStringLiteral("key")).toInt());
        EXPECT_TRUE(test::spinUntil([&] { return w.server.count(discovery) == signIns; })) << signIns;
    }
}

// Disconnect on the Granola row waits, disabled, while its sign-out tells
// the service: a second press meanwhile tells it nothing again.
TEST(AccountsPageFlows, GranolaDisconnectWaitsForItsSignOut) {
    PageWorld w;
    AppModel& m = *w.model;
    test::FakeMCPServer granola;
    granola.methods[QStringLiteral("tools/call")] = [](const FakeHttpServer::Request&) { return PageReply::hang(); };
    const QString mcp = granola.http.url(QStringLiteral("/mcp")).toString();
    w.store.put(QString(Keychain::granolaTokens),
                MCPAuth::encode(MCPAuth::Credentials{QStringLiteral("client-1"), std::nullopt,
                                                     granola.http.url(QStringLiteral("/token")).toString(), mcp,
                                                     QStringLiteral("token-1"), std::nullopt, std::nullopt}));
    dayState(m).granola = std::make_shared<GranolaNotes>(std::make_shared<MCPClient>(
        std::make_shared<MCPAuth>(mcp, QStringLiteral("Granola"), QString(Keychain::granolaTokens), w.http,
                                  w.world.clock),
        w.http, w.world.clock));
    dayState(m).setGranolaConnected(true);
    AccountSettingsPage page(m);
    const auto disconnect = [&] {
        return PageWorld::row(page.messageRows(), QStringLiteral("Granola"))
            .value(QStringLiteral("controls")).toList().value(0).toMap();
    };
    ASSERT_EQ(disconnect().value(QStringLiteral("title")).toString(), u"Disconnect");
    page.press(disconnect().value(QStringLiteral("key")).toInt());
    ASSERT_TRUE(test::spinUntil([&] { return granola.posts(QStringLiteral("tools/call")).size() == 1; }));
    EXPECT_FALSE(disconnect().value(QStringLiteral("enabled")).toBool());
    page.press(disconnect().value(QStringLiteral("key")).toInt());
    PageWorld::settle();

    const FakeHttpServer::Request call = granola.posts(QStringLiteral("tools/call")).front();
    ASSERT_TRUE(granola.http.answerHung(PageReply::json(200, test::rpcAnswer(call, QJsonObject{}))));
    ASSERT_TRUE(test::spinUntil([&] { return !dayState(m).granolaConnected(); }));
    PageWorld::settle();
    EXPECT_EQ(granola.posts(QStringLiteral("tools/call")).size(), 1u);
    EXPECT_EQ(disconnect().value(QStringLiteral("title")).toString(), u"Connect");
    EXPECT_TRUE(disconnect().value(QStringLiteral("enabled")).toBool());
}

// A failing source's row: the full look shows the advice with the headline;
// the simple look shows the headline alone, the advice kept for the tool tip.
TEST(AccountsPageFlows, TheSimpleLookShowsAProblemByItsHeadline) {
    PageWorld w;
    AppModel& m = *w.model;
    saveSecret(m, QStringLiteral("xoxp-1"), Keychain::slackUserToken);
    recordProblem(m, QStringLiteral("Slack said invalid_auth. Paste a new token in Settings → Accounts."),
                  ErrorSource{ErrorSource::Kind::slack, {}});
    const QString whole = QStringLiteral("Slack said invalid_auth. Paste a new token.");
    for (const auto& [look, detail] : {std::pair{windows::SettingsLook::full, whole},
                                       std::pair{windows::SettingsLook::simple, QStringLiteral("Slack said invalid_auth")}}) {
        AccountSettingsPage page(m, look);
        const QVariantMap slack = PageWorld::row(page.messageRows(), QStringLiteral("Slack"));
        EXPECT_EQ(slack.value(QStringLiteral("kind")).toInt(), int(Kind::problem));
        EXPECT_EQ(slack.value(QStringLiteral("detail")).toString(), detail);
        EXPECT_EQ(slack.value(QStringLiteral("fullDetail")).toString(), whole);
    }
}

// "Disconnect" on the Linear row forgets the key, tells the account's vault
// (the key was kept there) and turns the row back to "Set up…".
TEST(AccountsPageFlows, DisconnectingLinearForgetsTheKey) {
    PageWorld w;
    AppModel& m = *w.model;
    saveSecret(m, QStringLiteral("lin_api_1"), Keychain::linearApiKey);
    syncState(m).connectionSync.versions[QStringLiteral("linear|linear")] = 1;
    AccountSettingsPage page(m);
    PageWorld::settle();
    const int disconnect = page.keyOf(QStringLiteral("Linear"), QStringLiteral("Disconnect"));
    ASSERT_GE(disconnect, 0);
    EXPECT_TRUE(page.control(disconnect)->enabled);
    page.press(disconnect);
    PageWorld::settle();
    EXPECT_FALSE(hasSecret(m, Keychain::linearApiKey));
    EXPECT_EQ(syncState(m).connectionSync.removals, TextList{QStringLiteral("linear|linear")});
    EXPECT_EQ(page.keyOf(QStringLiteral("Linear"), QStringLiteral("Disconnect")), -1);
    EXPECT_GE(page.keyOf(QStringLiteral("Linear"), QStringLiteral("Set up…")), 0);
}

// "Other app…" opens the alert empty; "Connect" with nothing typed brings
// it back with the refusal; an address with a password is refused; two
// presses of "Connect" on one address keep one app; "Remove" takes it away.
TEST(AccountsPageFlows, TheAddAnAppAlert) {
    PageWorld w;
    AppModel& m = *w.model;
    AccountSettingsPage page(m);
    int signIns = 0;
    page.signInToServer = [&](QUrl) -> QCoro::Task<accounts::ConnectorSignIn> {
        ++signIns;
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return accounts::ConnectorSignIn{std::nullopt, QStringLiteral("Wiki"), QStringLiteral("search"),
                                            QStringLiteral("query")};
    };

    page.press(page.keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
    ASSERT_TRUE(page.alertShown());
    EXPECT_EQ(page.addingConnector(), QString());
    EXPECT_TRUE(page.alertMessage().startsWith(u"Paste the address of the app's MCP server"));
    page.connectTyped();
    ASSERT_TRUE(test::spinUntil([&] { return page.alertShown(); }));
    EXPECT_EQ(page.addingConnector(), QString());
    EXPECT_EQ(page.alertMessage(), u"That doesn't look like a server's address. It starts with https://");

    page.setAddingConnector(QStringLiteral("https://user:pw@wiki.example.com/mcp"));
    page.connectTyped();
    ASSERT_TRUE(test::spinUntil([&] { return page.alertShown(); }));
    EXPECT_TRUE(page.alertMessage().startsWith(u"Leave the name and password out of the address"));
    EXPECT_EQ(page.addingConnector(), u"https://user:pw@wiki.example.com/mcp");

    page.setAddingConnector(QStringLiteral("https://wiki.example.com/mcp"));
    page.connectTyped();
    page.setAddingConnector(QString()); // closed: editing changes nothing
    page.cancelAdding();
    page.press(page.keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
    page.setAddingConnector(QStringLiteral("https://wiki.example.com/mcp"));
    page.connectTyped();
    ASSERT_TRUE(test::spinUntil(
        [&] { return coreState(m).prefs().customConnectors.size() == 1 && page.alertShown(); }));
    EXPECT_EQ(page.alertMessage(), u"That app is added already.");
    EXPECT_EQ(signIns, 1);
    page.cancelAdding();
    PageWorld::settle();
    EXPECT_EQ(PageWorld::row(page.otherAppRows(), QStringLiteral("Wiki")).value(QStringLiteral("detail")).toString(),
              u"Asked about people you write to");

    page.press(page.keyOf(QStringLiteral("Wiki"), QStringLiteral("Remove")));
    ASSERT_TRUE(test::spinUntil([&] { return coreState(m).prefs().customConnectors.empty(); }));
    PageWorld::settle();
    EXPECT_TRUE(PageWorld::row(page.otherAppRows(), QStringLiteral("Wiki")).isEmpty());
}

// A one-click add that fails opens the alert on the app's address with the
// failure; meanwhile its item reads ": signing in…" and is disabled.
TEST(AccountsPageFlows, AFailedOneClickAddOpensTheAlertOnItsAddress) {
    PageWorld w;
    AccountSettingsPage page(*w.model);
    test::Gate gate;
    page.signInToServer = [&](QUrl) -> QCoro::Task<accounts::ConnectorSignIn> {
        co_await test::GateWait{&gate};
        co_return accounts::ConnectorSignIn{QStringLiteral("Notion didn't let Brenvix sign in."), {}, {}, {}};
    };
    page.press(page.keyOf(QStringLiteral("Another app"), QStringLiteral("Notion")));
    const int signingIn = page.keyOf(QStringLiteral("Another app"), QStringLiteral("Notion: signing in…"));
    ASSERT_GE(signingIn, 0);
    EXPECT_FALSE(page.control(signingIn)->enabled);
    gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return page.alertShown(); }));
    EXPECT_EQ(page.addingConnector(), u"https://mcp.notion.com/mcp");
    EXPECT_EQ(page.alertMessage(), u"Notion didn't let Brenvix sign in.");
    EXPECT_FALSE(page.addingKnown());
    // Usage hears of an app the user added, never by its name.
    ASSERT_FALSE(usageTracked(*w.model).empty());
    EXPECT_EQ(usageTracked(*w.model).back().name, u"account_connect_failed");
    EXPECT_EQ(usageTracked(*w.model).back().properties,
              (UsageProperties{{QStringLiteral("service"), QStringLiteral("app")},
                               {QStringLiteral("reason"), QStringLiteral("other")},
                               {QStringLiteral("app"), QStringLiteral("custom")}}));
}

// Deleting everything against a fake service: a refusal or no answer keeps
// everything and says why (also as a problem), "Delete…" pressable again;
// success erases this computer's data and quits once.
TEST(AccountsPageFlows, DeletingEverything) {
    struct Case {
        const char* what;
        int status; // 0: nothing listens on the service's port
        QByteArray body;
        QString problem;
    };
    const QString unreachable =
        QStringLiteral("Brenvix's server didn't answer, so nothing was deleted. Try again in a moment.");
    const Case cases[] = {
        {"Gmail kept", 502, R"({"error":"google_revoke_failed","message":"Remove it at Google first."})",
         QStringLiteral("Remove it at Google first.")},
        {"server trouble", 500, R"({"message":"Down for maintenance"})", unreachable},
        {"refused port", 0, "", unreachable},
        {"deleted", 200, "{}", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageWorld w;
        AppModel& m = *w.model;
        BrenvixSession::Renewal renewal;
        renewal.refreshToken = QStringLiteral("R");
        renewal.expiresAt = w.world.clock.now() + 86400;
        renewal.accountID = QStringLiteral("acc");
        service::saveBrenvixRenewal(m, renewal);
        saveSecret(m, QStringLiteral("SESSION"), Keychain::brenvixSession);
        if (c.status == 0) {
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            sourcesState(m).brenvixServer.base =
                Url(QStringLiteral("http://127.0.0.1:%1/brenvix/").arg(port));
        } else {
            w.server.on("DELETE", QStringLiteral("/brenvix/api/me"), PageReply::json(c.status, c.body));
        }
        int quits = 0;
        int erased = 0;
        listState(m).quitApp = [&] { ++quits; };
        AccountSettingsPage page(m);
        page.eraseLocal = [&]() -> QCoro::Task<TextList> {
            ++erased;
            co_return TextList{};
        };

        page.askDeleteAll();
        EXPECT_TRUE(page.deleteAllShown());
        page.confirmDeleteAll();
        EXPECT_FALSE(page.deleteAllShown());
        EXPECT_TRUE(page.deletingAll());
        EXPECT_EQ(page.deleteCaption(), u"Deleting…");
        page.askDeleteAll(); // disabled while it runs
        EXPECT_FALSE(page.deleteAllShown());
        ASSERT_TRUE(test::spinUntil([&] { return !page.deletingAll(); }));
        EXPECT_EQ(page.deleteProblem(), c.problem);
        EXPECT_EQ(quits, c.problem.isEmpty() ? 1 : 0);
        EXPECT_EQ(erased, c.problem.isEmpty() ? 1 : 0);
        EXPECT_EQ(coreState(m).savingStopped, c.problem.isEmpty());
        if (!c.problem.isEmpty()) {
            EXPECT_EQ(listState(m).lastError().value_or(QString()), c.problem);
        }
    }
}

// The export: the proposed name carries the UTC date, the file is
// owner-only, a folder that can't take it says why, and a cancelled dialog
// changes nothing.
TEST(AccountsPageFlows, TheExport) {
    {
        test::ScopedTimeZone zone("America/Los_Angeles");
        const QDateTime lateEvening(QDate(2026, 3, 5), QTime(23, 30), QTimeZone::systemTimeZone());
        EXPECT_EQ(data::exportFileName(Timestamp::fromUnixSeconds(double(lateEvening.toSecsSinceEpoch()))),
                  u"Brenvix data 2026-03-06.json");
    }
    PageWorld w;
    AccountSettingsPage page(*w.model);
    QTemporaryDir dir;
    QString chosen;
    page.askSavePath = [&](const QString& proposed, std::function<void(const QString&)> done) {
        EXPECT_TRUE(proposed.startsWith(u"Brenvix data "));
        done(chosen);
    };
    const QString before = page.exportCaption();
    page.chooseExport(); // cancelled: no path
    EXPECT_EQ(page.exportCaption(), before);
    EXPECT_FALSE(page.exportNote());

    // Written on the export's worker: the page says so meanwhile, and a
    // second press does not ask again.
    chosen = dir.filePath(QStringLiteral("mine.json"));
    int asked = 0;
    page.askSavePath = [&](const QString&, std::function<void(const QString&)> done) {
        ++asked;
        done(chosen);
    };
    page.chooseExport();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(page.exporting());
    EXPECT_EQ(page.exportCaption(), u"Saving…");
    page.chooseExport();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(test::spinUntil([&] { return !page.exporting(); }));
    EXPECT_EQ(page.exportCaption(), u"Saved to mine.json.");
    EXPECT_EQ(test::fileMode(chosen) & 0777, 0600u);
    EXPECT_TRUE(test::contents(chosen).contains("\"cards\""));

    test::put(dir.filePath(QStringLiteral("plain")), "x");
    chosen = dir.filePath(QStringLiteral("plain/inside.json"));
    page.chooseExport();
    ASSERT_TRUE(test::spinUntil([&] { return !page.exporting(); }));
    EXPECT_TRUE(page.exportCaption().startsWith(u"Couldn't save it: ")) << page.exportCaption().toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
}

// The legal links go to the service's host; "Choose Repositories…" to the
// App's installation page on the configured GitHub web host (here the fake's),
// once per press.
TEST(AccountsPageFlows, LinksGoThroughTheLinkOpener) {
    PageWorld w;
    AppModel& m = *w.model;
    sourcesState(m).brenvixServer.base = Url(QStringLiteral("https://brenvix.example/"));
    sourcesState(m).mutateSecrets(
        [](TextMap<QString>& s) { s[QString(Keychain::githubToken)] = QStringLiteral("ghp_1"); });
    agentsState(m).setGithubNeedsRepositories(true);
    test::OpenedLinks links;
    AccountSettingsPage page(m);
    page.openTerms();
    page.openPrivacy();
    page.press(page.keyOf(QStringLiteral("GitHub"), QStringLiteral("Choose Repositories…")));
    EXPECT_EQ(links.opened, (QStringList{QStringLiteral("https://brenvix.example/terms"),
                                         QStringLiteral("https://brenvix.example/privacy"),
                                         w.server.url(QStringLiteral("/github-web/apps/brenvixai/installations/new"))
                                             .toString(QUrl::FullyEncoded)}));
    EXPECT_EQ(page.termsHelp(), u"Open Brenvix's Terms at brenvix.example");

    EXPECT_EQ(page.agreementHelp(), u"See how Brenvix uses what it reads, and agree");
    page.openAgreement();
    EXPECT_EQ(page.setup(), SetupSheet::sharing);
    EXPECT_EQ(page.setupAgree(), u"Agree");
    page.agreeAndClose();
    EXPECT_TRUE(data::dataSharingAgreed(m));
    EXPECT_EQ(page.setup(), std::nullopt);
    EXPECT_EQ(page.agreementHelp(), u"See how Brenvix uses what it reads, or withdraw");
}

// The usage switch writes the setting; the promise follows "Slack when away".
TEST(AccountsPageFlows, UsageSwitchAndSendingPromise) {
    PageWorld w;
    AppModel& m = *w.model;
    UsageReporter::Setup setup;
    setup.key = QStringLiteral("project-key");
    setup.clock = &w.world.clock;
    auto usage = std::make_shared<UsageReporter>(setup);
    listState(m).usage = usage;
    for (const char* name : {"list_opened", "card_done", "draft_sent"})
        usage->track(QString::fromLatin1(name), {});
    ASSERT_EQ(usage->pending().size(), 3u);
    AccountSettingsPage page(m);
    EXPECT_TRUE(page.sharesUsage());
    page.setShareUsage(false);
    EXPECT_FALSE(coreState(m).prefs().shareUsage);
    // Turned off, what waited to be sent is gone, and stays gone when it is
    // turned on again.
    EXPECT_TRUE(usage->pending().empty());
    page.setShareUsage(true);
    EXPECT_TRUE(usage->pending().empty());
    page.setShareUsage(false);
    EXPECT_EQ(page.sendingPromise(), u"Nothing goes out from your accounts unless you press Send.");
    coreState(m).mutatePrefs([](Preferences& p) { p.slackWhenAway = true; });
    EXPECT_TRUE(page.sendingPromise().endsWith(u"your own Slack DM when you're away."));
}


// Connecting counts as agreeing to data sharing: a first connect records the
// agreement and starts at once, with no consent sheet in between; only the
// Google set-up sheet passes through it.
TEST(AccountsPageFlows, AFirstConnectRecordsTheAgreementAndStartsAtOnce) {
    struct Case {
        const char* row;
        const char* control;
        std::optional<SetupSheet> opens;
    };
    for (const Case& c : {Case{"Granola", "Connect", std::nullopt}, Case{"Slack", "Set up…", SetupSheet::slack},
                          Case{"Linear", "Set up…", SetupSheet::linear}}) {
        SCOPED_TRACE(c.row);
        PageWorld w;
        AccountSettingsPage page(*w.model, windows::SettingsLook::simple);
        page.press(page.keyOf(QString::fromUtf8(c.row), QString::fromUtf8(c.control)));
        EXPECT_EQ(page.setup(), c.opens);
        EXPECT_EQ(data::dataSharingAgreed(*w.model), !c.opens) << "only a connect agrees";
        PageWorld::settle();
    }
    {
        // "Connect here" in the account's details connects the same way.
        PageWorld w;
        AccountSettingsPage page(*w.model, windows::SettingsLook::simple);
        page.connectHere(QStringLiteral("granola"), QString());
        EXPECT_EQ(page.setup(), std::nullopt);
        EXPECT_TRUE(data::dataSharingAgreed(*w.model));
        PageWorld::settle();
    }

    PageWorld w;
    AppModel& m = *w.model;
    AccountSettingsPage page(m, windows::SettingsLook::simple);
    page.press(page.keyOf(QStringLiteral("Gmail and Google Calendar"), QStringLiteral("Connect")));
    EXPECT_EQ(page.setup(), std::nullopt);
    EXPECT_TRUE(data::dataSharingAgreed(m));
    ASSERT_TRUE(test::spinUntil(
        [&] { return !sourcesState(m).googleAccounts().empty() && !sourcesState(m).signingInToGoogle(); }));
    ASSERT_TRUE(w.browser.settle());
    EXPECT_EQ(w.browser.opened.size(), 1u);
}

// An app typed into "Add an app" is added at once, the agreement with it.
TEST(AccountsPageFlows, ATypedAppIsAddedAtOnce) {
    PageWorld w;
    AppModel& m = *w.model;
    AccountSettingsPage page(m, windows::SettingsLook::simple);
    int signIns = 0;
    page.signInToServer = [&](QUrl) -> QCoro::Task<accounts::ConnectorSignIn> {
        ++signIns;
        co_return accounts::ConnectorSignIn{std::nullopt, QStringLiteral("Wiki"), QStringLiteral("search"),
                                            QStringLiteral("query")};
    };
    page.press(page.keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
    page.setAddingConnector(QStringLiteral("https://wiki.example.com/mcp"));
    page.connectTyped();
    EXPECT_FALSE(page.alertShown());
    EXPECT_EQ(page.setup(), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return coreState(m).prefs().customConnectors.size() == 1; }));
    EXPECT_EQ(signIns, 1);
    EXPECT_TRUE(data::dataSharingAgreed(m));
    ASSERT_FALSE(usageTracked(m).empty());
    EXPECT_EQ(usageTracked(m).back().name, u"account_connected");
    EXPECT_EQ(usageTracked(m).back().properties,
              (UsageProperties{{QStringLiteral("service"), QStringLiteral("app")},
                               {QStringLiteral("app"), QStringLiteral("custom")}}));
}

// A browser sign-in of Drive under way keeps its control enabled: a second
// press (the first tab may have been closed) starts another sign-in, which
// takes the first one's place; the first one's end is no problem shown.
TEST(AccountsPageFlows, ASecondPressWhileDriveSignsInStartsAnother) {
    PageWorld w;
    AppModel& m = *w.model;
    sourcesState(m).setGoogleAccounts({test::googleAccount(QStringLiteral("ann@example.com"))});
    data::agreeToDataSharing(m);
    std::vector<QUrl> asked;
    w.browser.onOpen = [&](const QUrl& page) { asked.push_back(page); };
    AccountSettingsPage page(m);
    const auto drive = [&] { return PageWorld::row(page.driveRows(), QStringLiteral("Google Drive")); };
    for (std::size_t signIns = 1; signIns <= 2; ++signIns) {
        const QVariantMap control = drive().value(QStringLiteral("controls")).toList().value(0).toMap();
        ASSERT_TRUE(control.value(QStringLiteral("enabled")).toBool()) << signIns;
        page.press(control.value(QStringLiteral("key")).toInt());
        ASSERT_TRUE(test::spinUntil([&] { return asked.size() == signIns; })) << signIns;
    }
    PageWorld::settle();
    EXPECT_NE(drive().value(QStringLiteral("kind")).toInt(), int(Kind::problem));
}

// Shown again, the page starts afresh: an open alert, confirmation or sheet
// is gone. The first showing finds the page as it was made.
TEST(AccountsPageFlows, ShowingThePageAgainStartsItAfresh) {
    PageWorld w;
    AppModel& m = *w.model;
    sourcesState(m).setGoogleAccounts({test::googleAccount(QStringLiteral("ann@example.com"))});
    listState(m).setPendingSetup(SetupSheet::slack);
    AccountSettingsPage page(m);
    page.appeared();
    EXPECT_EQ(page.setup(), SetupSheet::slack);

    page.press(page.keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
    page.press(page.keyOf(QStringLiteral("ann@example.com"), QStringLiteral("Disconnect…")));
    page.askDeleteAll();
    page.appeared();
    EXPECT_FALSE(page.alertShown());
    EXPECT_FALSE(page.disconnecting());
    EXPECT_FALSE(page.deleteAllShown());
    EXPECT_EQ(page.setup(), std::nullopt);
    EXPECT_EQ(sourcesState(m).googleAccounts().size(), 1u);
}

} // namespace
} // namespace brx::accounts_page_flows_test
