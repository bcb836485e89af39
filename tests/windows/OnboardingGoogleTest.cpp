// Connecting Gmail from the first run's connect page, the whole way: the
// press, the browser coming back to the loopback listener, Google's token
// exchange and profile on a fake Google, and what the page shows after.

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/SyncSteps.h"
#include "shell/SyncCycles.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "windows/OnboardingBar.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"

#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx::windows {
namespace {

using test::FakeBrowser;
using test::FakeHttpServer;
using GoogleReply = FakeHttpServer::Reply;

const QString kGoogleTestSession = QStringLiteral("/brenvix/api/session");
const QString kGoogleTestMe = QStringLiteral("/brenvix/api/me");

QString googleTestForm(const FakeHttpServer::Request& r, const char* key) {
    return QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// A first run in demo mode on the connect page, with Gmail picked, over a
// fake Google and service: the token endpoint swaps the browser's code for
// tokens, the profile names the address the access token belongs to. A sync
// pass only counts itself.
struct OnboardingGoogleWorld : test::ServedModelWithSecrets {
    test::FakeBrowser browser{world.clock};
    std::unique_ptr<OnboardingFlow> flow;
    int passes = 0;

    OnboardingGoogleWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        loadDemoData(*model);
        sourcesState(*model).brenvixClient =
            GoogleOAuthClient{QStringLiteral("service.apps"), QStringLiteral("s")};
        syncSteps(*model) = {shell::SyncStep{
            QLatin1StringView("count"), {}, [this](AppModel& m, shell::SyncPass&) -> QCoro::Task<void> {
                ++passes;
                sourcesState(m).setSyncing(false);
                co_return;
            }}};
        server.on("POST", test::kGoogleTokenPath, [](const FakeHttpServer::Request& r) {
            if (googleTestForm(r, "grant_type") != u"authorization_code" || googleTestForm(r, "code") != u"4/code")
                return GoogleReply::json(400, R"({"error":"invalid_grant"})");
            return GoogleReply::json(200, R"({"access_token":"ya29.ann","refresh_token":"1//ann",)"
                                          R"("expires_in":3599,"id_token":"GOOGLE-ID"})");
        });
        server.on("GET", test::kGmailProfilePath, [](const FakeHttpServer::Request& r) {
            return r.header("Authorization") == "Bearer ya29.ann"
                       ? GoogleReply::json(200, R"({"emailAddress":"Ann.Vale@Example.com"})")
                       : GoogleReply::json(401, "{}");
        });
        server.on("POST", kGoogleTestSession,
                  GoogleReply::json(200, R"({"accessToken":"SESSION","refreshToken":"R","expiresAt":1800000000,)"
                                         R"("account":{"id":"acc","email":"ann.vale@example.com"}})"));
        server.on("GET", kGoogleTestMe,
                  GoogleReply::json(200, R"({"id":"acc","email":"ann.vale@example.com",)"
                                         R"("usage":{"sort":0,"draft":0},"limits":{"sort":2,"draft":3}})"));
        // The browser signs in and comes back with this attempt's state.
        browser.onOpen = [this](const QUrl& page) {
            browser.browse({FakeBrowser::redirectWithCode(page, QStringLiteral("4/code"))});
        };
        flow = std::make_unique<OnboardingFlow>(*model);
        flow->setPicked({QStringLiteral("email")});
        flow->go(OnboardingPage::connect);
    }

    const FakeHttpServer::Request* lastTo(const QString& path) const {
        const FakeHttpServer::Request* found = nullptr;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == path)
                found = &r;
        return found;
    }
};

ConnectRowView* googleTestGmailRow(ConnectPage& page) {
    for (QObject* row : page.firstRows())
        if (auto* view = qobject_cast<ConnectRowView*>(row); view->key() == u"email")
            return view;
    return nullptr;
}

// The page's own Sign in (the first sign-in, which also signs in to the
// service) and the Gmail row's Connect (the user's own client, with another
// place connected already) both end with the row Connected under the
// address Google named, demo mode off, and nothing wrong on the page.
TEST(OnboardingGoogle, TheBrowserComingBackConnectsGmailAndEndsTheDemo) {
    struct Case {
        const char* what;
        bool ownClient;
        bool rowPress;
        bool serviceSignIn;
    };
    for (const Case& c : {
             Case{"the page's Sign in, built-in client", false, false, true},
             Case{"the row's Connect, own client", true, true, false},
         }) {
        SCOPED_TRACE(c.what);
        OnboardingGoogleWorld w;
        AppModel& m = *w.model;
        if (c.ownClient) {
            coreState(m).mutatePrefs([](Preferences& p) { p.googleClientID = QStringLiteral("own.apps"); });
            sourcesState(m).mutateSecrets([](TextMap<QString>& s) {
                s[QString(Keychain::googleClientSecret)] = QStringLiteral("own-secret");
                s[QString(Keychain::githubToken)] = QStringLiteral("ghp_1");
            });
        }
        ConnectPage page;
        page.setFlow(w.flow.get());
        ConnectRowView* gmail = googleTestGmailRow(page);
        ASSERT_TRUE(gmail);
        ASSERT_NE(gmail->trailing(), u"connected");
        QSignalSpy rowChanged(gmail, &ConnectRowView::changed);

        if (c.rowPress) {
            ASSERT_EQ(gmail->trailing(), u"button");
            gmail->press();
        } else {
            ASSERT_EQ(gmail->trailing(), u"none"); // the bar carries the sign-in
            pressPrimary(*w.flow);
        }
        ASSERT_EQ(w.browser.opened.size(), 1u);
        const QUrl signInPage = w.browser.opened[0];
        EXPECT_EQ(FakeBrowser::param(signInPage, "client_id"), c.ownClient ? u"own.apps" : u"service.apps");
        ASSERT_TRUE(test::spinUntil([&] { return !sourcesState(m).signingInToGoogle(); }));
        ASSERT_TRUE(w.browser.settle());

        // The browser was told it worked; Google got the code it gave, at
        // the listener's address, with the verifier.
        ASSERT_EQ(w.browser.visits.size(), 1u);
        EXPECT_EQ(w.browser.visits[0].status, 200);
        const FakeHttpServer::Request* exchange = w.lastTo(test::kGoogleTokenPath);
        ASSERT_TRUE(exchange);
        EXPECT_EQ(googleTestForm(*exchange, "redirect_uri"), FakeBrowser::param(signInPage, "redirect_uri"));
        EXPECT_FALSE(googleTestForm(*exchange, "code_verifier").isEmpty());
        EXPECT_EQ(googleTestForm(*exchange, "client_id"), c.ownClient ? u"own.apps" : u"service.apps");

        const QString ann = QStringLiteral("ann.vale@example.com");
        EXPECT_EQ(gmail->trailing(), u"connected");
        EXPECT_EQ(gmail->detail(), ann);
        EXPECT_FALSE(gmail->otherWays());
        EXPECT_GT(rowChanged.count(), 0);
        EXPECT_TRUE(page.problem().isEmpty()) << test::str(page.problem());
        ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
        EXPECT_EQ(sourcesState(m).googleAccounts()[0].auth->currentAccessToken(), u"ya29.ann");
        EXPECT_EQ(coreState(m).prefs().googleAccounts, TextList{ann});
        EXPECT_FALSE(coreState(m).prefs().demoMode);
        EXPECT_TRUE(std::ranges::none_of(coreState(m).loops(), [](const Loop& l) { return l.isDemo; }));
        EXPECT_TRUE(test::spinUntil([&] { return w.passes > 0; }));

        // Only the built-in client's first sign-in signs in to the service.
        if (c.serviceSignIn)
            EXPECT_TRUE(test::spinUntil(
                [&] { return secret(m, Keychain::brenvixSession).value_or(QString()) == u"SESSION"; }));
        else
            EXPECT_EQ(w.server.count(kGoogleTestSession), 0);
    }
}

} // namespace
} // namespace brx::windows
