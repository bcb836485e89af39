// The first run's connect page on a real X server, as a new user meets it:
// the welcome window opened as at launch over a fresh home, its pages walked
// with the bar's keys, and every place's row pressed, against fake Slack,
// GitHub, Linear, Google and meeting-notes servers and a browser that keeps
// what it is sent to. Keys are typed into the window; after each sheet no
// property of any item of the window holds the secret typed or handed out.
// A key saved from Settings → Accounts is held to the same, and GitHub
// connected there with a code raises, in the read that follows, a review
// card with its pull request's size and checks.
// Runs only where Qt draws on the throwaway Xvfb display (CTest's
// x11-windows).
#include "connectors/GranolaNotes.h"
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "shell/WindowRegistry.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/WindowItems.h"
#include "tests/x11/AppWindowsX11.h"
#include "trackers/PullSummary.h"
#include "windows/AccountSettingsPage.h"
#include "windows/GitHubConnectSheet.h"
#include "windows/OnboardingBar.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"
#include "windows/SetupGuide.h"
#include "windows/SetupSheets.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace brx {
namespace {

using P = windows::OnboardingPage;
using Reply = test::FakeHttpServer::Reply;
using windows::PastedKind;
using windows::pastedMark;
using test::holding;
using test::itemNamed;
using test::showsLine;

// Waits on the event loop only, generously: the machine may be busy.
bool within(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }

const QString kDeviceCodePath = QStringLiteral("/github-web/login/device/code");
const QString kLinearPath = QStringLiteral("/linear/graphql");

// One start of the app over a fresh home: its model with every outside
// service at the fake server (the meeting notes at a fake MCP server with
// its sign-in), GitHub's App client id set, and the windows opened as at
// launch.
struct Start {
    explicit Start(SecretStore& secrets) : defaults(UserDefaults::standard()) {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        world.folder = folder;
        AppModelEnv env = world.env();
        env.secrets = &secrets;
        env.defaults = &defaults;
        env.endpoints = Endpoints::under(server.baseUrl());
        env.endpoints.githubClientID = QStringLiteral("Iv1.firstrun");
        env.http = &http;
        model = makeModel(env);
        dayState(*model).granola = test::granolaNotesAt(notes.http.url(QStringLiteral("/mcp")).toString(), http, world.clock);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        windows = std::make_unique<shell::WindowRegistry>(engine, *model);
        windows->openAtLaunch(defaults);
    }
    ~Start() {
        windows.reset();
        model.reset();
    }

    QQuickWindow* welcome() const { return windows->window(QString::fromLatin1(shell::kWelcomeWindow)); }
    windows::OnboardingFlow* flow() const {
        return welcome() ? welcome()->property("flow").value<windows::OnboardingFlow*>() : nullptr;
    }

    test::LoopbackSignInAllowed loopback;
    UserDefaults defaults;
    test::ModelWorld world;
    test::FakeHttpServer server;
    test::FakeMCPWithSignIn notes;
    HttpClient http{world.clock};
    ModelHolder model;
    QQmlEngine engine;
    std::unique_ptr<shell::WindowRegistry> windows;
};

template <class T> T* findIn(QQuickWindow* window) {
    for (QObject* o : test::objectsOf(window))
        if (T* found = qobject_cast<T*>(o))
            return found;
    return nullptr;
}

class FirstRunConnectX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run = std::make_unique<Start>(secrets);
        browser = std::make_unique<test::FakeBrowser>(run->world.clock);
        ASSERT_TRUE(run->welcome());
        run->welcome()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(run->welcome()));
        walkToConnect();
        if (HasFatalFailure())
            return;
        page = findIn<windows::ConnectPage>(run->welcome());
        ASSERT_TRUE(page) << "no connect page in the window";
        frame = findIn<windows::OnboardingFrame>(run->welcome());
        ASSERT_TRUE(frame);
        if (page->offersMore())
            page->toggleMore();
    }
    void TearDown() override {
        browser.reset();
        run.reset();
        AppWindowsX11::TearDown();
    }

    // The bar's keys from the welcome page to the connect page: Escape where
    // the bar offers its secondary action, Return elsewhere.
    void walkToConnect() {
        windows::OnboardingFlow* flow = run->flow();
        ASSERT_TRUE(flow);
        while (flow->step() != P::connect) {
            const P at = flow->step();
            const bool secondary = windows::bar(windows::barInputs(*flow)).secondary.shown;
            QTest::keyClick(run->welcome(), secondary ? Qt::Key_Escape : Qt::Key_Return);
            ASSERT_TRUE(within([&] { return flow->step() != at; }))
                << "no key moves on from " << windows::pageName(at).toStdString();
        }
        ASSERT_TRUE(within([&] { return findIn<windows::ConnectPage>(run->welcome()) != nullptr; }));
    }

    windows::ConnectRowView* row(const QString& key) const {
        for (QObject* o : page->firstRows() + page->restRows())
            if (auto* r = qobject_cast<windows::ConnectRowView*>(o); r && r->key() == key)
                return r;
        return nullptr;
    }

    // Types `text` key by key into the field named `name` of `window` (the
    // welcome window when none is given).
    void typeInto(const QString& name, const QString& text, QQuickWindow* window = nullptr) {
        window = window ? window : run->welcome();
        QQuickItem* field = nullptr;
        ASSERT_TRUE(within([&] { return (field = itemNamed(window, name)) != nullptr; })) << name.toStdString();
        field->setProperty("text", QString());
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    // Settings opened on its Accounts tab, in front, and its page.
    void openAccounts(QQuickWindow*& settings, windows::AccountSettingsPage*& accounts) {
        listState(*run->model).setSettingsTab(QStringLiteral("accounts"));
        settings = run->windows->open(QString::fromLatin1(shell::kSettingsWindow));
        ASSERT_TRUE(settings);
        settings->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        ASSERT_TRUE(within([&] {
            return (accounts = settings->property("accountsPage").value<windows::AccountSettingsPage*>()) != nullptr;
        }));
    }

    std::unique_ptr<Start> run;
    std::unique_ptr<test::FakeBrowser> browser;
    windows::ConnectPage* page = nullptr;
    windows::OnboardingFrame* frame = nullptr;
};

TEST_F(FirstRunConnectX11, EveryRowOpensItsSheetOrItsSignInInTheBrowser) {
    // Gmail (with no sign-in client at hand), Slack and Linear ask for a paste; GitHub shows its code sheet;
    // the meeting notes send the browser to the service's sign-in page.
    const struct {
        const char* key;
        const char* guide; // the guide's title
    } cases[] = {{"email", "Connect Gmail and Calendar"}, {"slack", "Connect Slack"}, {"linear", "Connect Linear"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        windows::ConnectRowView* r = row(QString::fromLatin1(c.key));
        ASSERT_TRUE(r);
        // With no sign-in client at hand, Gmail's row has no button of its
        // own: its setup is under "Other ways to connect".
        if (r->trailing() == u"none") {
            ASSERT_TRUE(r->otherWays());
            r->pressOtherWays();
        } else {
            r->press();
        }
        ASSERT_TRUE(within([&] { return frame->setupGuide() != nullptr; }));
        const QString title = frame->setupGuide()->title();
        EXPECT_EQ(title, QString::fromLatin1(c.guide));
        EXPECT_TRUE(within([&] { return showsLine(run->welcome(), title); })) << title.toStdString();
        frame->setupGuide()->cancel();
        EXPECT_TRUE(within([&] { return run->flow()->setup().isEmpty() && !showsLine(run->welcome(), title); }));
    }

    run->server.on("POST", kDeviceCodePath,
                   Reply::json(200, R"({"device_code":"dev-1","user_code":"WDJB-MJHT",)"
                                    R"("verification_uri":"https://127.0.0.1/login/device",)"
                                    R"("expires_in":900,"interval":5})"));
    ASSERT_TRUE(row(QStringLiteral("github")));
    row(QStringLiteral("github"))->press();
    ASSERT_TRUE(within([&] { return page->gitHubSheet() && page->gitHubSheet()->code() == u"WDJB-MJHT"; }));
    EXPECT_TRUE(within([&] { return showsLine(run->welcome(), QStringLiteral("WDJB-MJHT")); }));
    EXPECT_TRUE(within([&] { return QGuiApplication::clipboard()->text() == u"WDJB-MJHT"; }));
    EXPECT_TRUE(within([&] { return !browser->opened.empty(); }));
    EXPECT_EQ(browser->opened, std::vector<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/login/device"))});
    EXPECT_EQ(run->server.count(kDeviceCodePath), 1);
    EXPECT_EQ(holding(run->welcome(), QStringLiteral("dev-1")), QStringList());
    page->closeSetup();
    ASSERT_TRUE(within([&] { return run->flow()->setup().isEmpty(); }));

    browser->opened.clear();
    browser->onOpen = [this](const QUrl& signInPage) {
        browser->browse({test::FakeBrowser::redirectWithCode(signInPage, QStringLiteral("code-1"))});
    };
    ASSERT_TRUE(row(QStringLiteral("meetings")));
    row(QStringLiteral("meetings"))->press();
    ASSERT_TRUE(within([&] { return dayState(*run->model).granolaConnected(); }));
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened.front().host(), run->notes.http.baseUrl().host());
    EXPECT_TRUE(within([&] { return row(QStringLiteral("meetings"))->trailing() == u"connected"; }));
    EXPECT_EQ(secrets.items().count(QString(Keychain::granolaTokens)), 1u);
    EXPECT_EQ(holding(run->welcome(), QStringLiteral("access-1")), QStringList());
}

TEST_F(FirstRunConnectX11, ALinearKeyIsCheckedAsTypedRefusedWithTheServicesWordsAndKeptOnceAccepted) {
    int asked = 0;
    run->server.on("POST", kLinearPath, [&asked](const test::FakeHttpServer::Request&) {
        return ++asked == 1 ? Reply::json(401, R"({"errors":[{"message":"Authentication required"}]})")
                            : Reply::json(200, R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})");
    });
    ASSERT_TRUE(row(QStringLiteral("linear")));
    row(QStringLiteral("linear"))->press();
    ASSERT_TRUE(within([&] { return frame->setupGuide() != nullptr; }));
    windows::SetupGuideModel* guide = frame->setupGuide();

    // A GitHub token in the Linear field: the line comes as it is typed, and
    // Return sends nothing.
    const QString gitHubToken = pastedMark(PastedKind::gitHubFineGrained) + QStringLiteral("abc123");
    typeInto(QStringLiteral("setupField0"), gitHubToken);
    const QString line = QStringLiteral("This one starts with ") + windows::SetupGuideModel::pastedStart(gitHubToken) +
                         QStringLiteral(". Use the personal API key that starts with ") +
                         pastedMark(PastedKind::linearKey) + QStringLiteral(".");
    EXPECT_TRUE(within([&] { return showsLine(run->welcome(), line); }));
    QTest::keyClick(run->welcome(), Qt::Key_Return);
    EXPECT_EQ(run->server.count(kLinearPath), 0);

    // A key the service refuses: its own words, nothing kept.
    const QString refused = pastedMark(PastedKind::linearKey) + QStringLiteral("refusedKey7");
    typeInto(QStringLiteral("setupField0"), refused);
    EXPECT_TRUE(within([&] { return !showsLine(run->welcome(), line); }));
    QTest::keyClick(run->welcome(), Qt::Key_Return);
    const QString refusal =
        describe(RequestError{APIError::http(QStringLiteral("Linear"), 401,
                                             QStringLiteral(R"({"errors":[{"message":"Authentication required"}]})"))});
    ASSERT_TRUE(within([&] { return guide->failedText() == refusal; })) << guide->failedText().toStdString();
    EXPECT_TRUE(within([&] { return showsLine(run->welcome(), refusal); }));
    EXPECT_EQ(secrets.items().count(QString(Keychain::linearApiKey)), 0u);
    EXPECT_FALSE(hasSecret(*run->model, QString(Keychain::linearApiKey)));
    EXPECT_NE(row(QStringLiteral("linear"))->trailing(), QStringLiteral("connected"));

    // A right one: kept, the sheet closed, the row connected, and no item
    // holds the key.
    const QString key = pastedMark(PastedKind::linearKey) + QStringLiteral("s3cr3tKeyValue42");
    typeInto(QStringLiteral("setupField0"), key);
    QTest::keyClick(run->welcome(), Qt::Key_Return);
    ASSERT_TRUE(within([&] { return hasSecret(*run->model, QString(Keychain::linearApiKey)); }));
    EXPECT_EQ(secrets.items().at(QString(Keychain::linearApiKey)), key.toUtf8());
    EXPECT_TRUE(within([&] { return frame->setupGuide() == nullptr; }));
    EXPECT_TRUE(within([&] { return row(QStringLiteral("linear"))->trailing() == u"connected"; }));
    EXPECT_TRUE(within([&] { return showsLine(run->welcome(), row(QStringLiteral("linear"))->connectedTitle(), true); }));
    EXPECT_EQ(holding(run->welcome(), key), QStringList());
    EXPECT_EQ(holding(run->welcome(), QStringLiteral("s3cr3tKey")), QStringList());
    EXPECT_EQ(holding(run->welcome(), QStringLiteral("refusedKey7")), QStringList());
}

TEST_F(FirstRunConnectX11, ALinearKeyFromSettingsAccountsIsKeptAndLeftInNoItem) {
    run->server.on("POST", kLinearPath,
                   Reply::json(200, R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})"));
    QQuickWindow* settings = nullptr;
    windows::AccountSettingsPage* accounts = nullptr;
    openAccounts(settings, accounts);
    if (HasFatalFailure())
        return;
    const auto linearRow = [&] {
        for (const QVariant& r : accounts->taskRows())
            if (r.toMap().value(QStringLiteral("title")).toString() == u"Linear")
                return r.toMap();
        return QVariantMap();
    };
    const QVariantMap before = linearRow();
    ASSERT_FALSE(before.isEmpty());
    const int connect = accounts->keyOf(QStringLiteral("Linear"), QStringLiteral("Set up…"));
    ASSERT_GE(connect, 0);
    accounts->press(connect);
    ASSERT_TRUE(within([&] { return accounts->setupGuide() != nullptr; }));

    const QString key = pastedMark(PastedKind::linearKey) + QStringLiteral("fromSettings99");
    typeInto(QStringLiteral("setupField0"), key, settings);
    QTest::keyClick(settings, Qt::Key_Return);
    ASSERT_TRUE(within([&] { return hasSecret(*run->model, QString(Keychain::linearApiKey)); }));
    EXPECT_EQ(secrets.items().at(QString(Keychain::linearApiKey)), key.toUtf8());
    EXPECT_TRUE(within([&] { return accounts->setupGuide() == nullptr && linearRow() != before; }));
    EXPECT_EQ(holding(settings, key), QStringList());
    EXPECT_EQ(holding(settings, QStringLiteral("fromSettings")), QStringList());
}

// Settings → Accounts → GitHub as a new user meets it: "Connect" shows the
// code and opens the verification page; once the fake grants the code (on
// the model's clock, one poll an interval) and the App has an installation,
// the row says connected and the read that follows raises the review card
// of the pull request that waits on the user, with its size and checks.
TEST_F(FirstRunConnectX11, GitHubConnectedFromSettingsRaisesAReviewCardWithItsSizeAndChecks) {
    test::FakeHttpServer& server = run->server;
    server.on("POST", kDeviceCodePath,
              Reply::json(200, R"({"device_code":"dev-2","user_code":"KQZP-7LMX",)"
                               R"("verification_uri":"https://127.0.0.1/login/device",)"
                               R"("expires_in":900,"interval":5})"));
    int polls = 0;
    server.on("POST", QStringLiteral("/github-web/login/oauth/access_token"), [&polls](const test::FakeHttpServer::Request&) {
        return ++polls == 1 ? Reply::json(200, R"({"error":"authorization_pending"})")
                            : Reply::json(200, R"({"access_token":"ghu_granted7","token_type":"bearer"})");
    });
    server.on("GET", QStringLiteral("/github/user/installations"), Reply::json(200, R"({"total_count":1})"));
    server.on("GET", QStringLiteral("/github/search/issues"), [](const test::FakeHttpServer::Request& r) {
        const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        if (!q.contains(QStringLiteral("review-requested:")))
            return Reply::json(200, R"({"total_count":0,"incomplete_results":false,"items":[]})");
        return Reply::json(200, R"({"total_count":1,"incomplete_results":false,"items":[{"id":4242007,"number":7,)"
                                R"("title":"Faster parser","html_url":"https://github.com/acme/app/pull/7",)"
                                R"("user":{"login":"dana","avatar_url":"https://avatars.example/dana"},)"
                                R"("repository_url":"https://api.github.com/repos/acme/app",)"
                                R"("updated_at":"2025-05-10T09:00:00Z"}]})");
    });
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/7"),
              Reply::json(200, R"({"number":7,"changed_files":12,"additions":340,"deletions":25,)"
                               R"("head":{"sha":"abc7","ref":"parser"},"state":"open"})"));
    server.on("GET", QStringLiteral("/github/repos/acme/app/commits/abc7/check-runs"),
              Reply::json(200, R"({"check_runs":[{"status":"completed","conclusion":"success"},)"
                               R"({"status":"completed","conclusion":"failure"}]})"));
    server.on("GET", QStringLiteral("/github/user/repos"), Reply::json(200, R"([{"full_name":"acme/app"}])"));
    coreState(*run->model).mutatePrefs([](Preferences& p) { p.demoMode = false; });

    QQuickWindow* settings = nullptr;
    windows::AccountSettingsPage* accounts = nullptr;
    openAccounts(settings, accounts);
    if (HasFatalFailure())
        return;
    const auto gitHubDetail = [&] {
        for (const QVariantList& rows : {accounts->taskRows(), accounts->messageRows(), accounts->otherAppRows()})
            for (const QVariant& r : rows)
                if (r.toMap().value(QStringLiteral("title")).toString() == u"GitHub")
                    return r.toMap().value(QStringLiteral("detail")).toString();
        return QString();
    };
    EXPECT_EQ(gitHubDetail(), QStringLiteral("Pull requests to review, and mentions"));
    const int connect = accounts->keyOf(QStringLiteral("GitHub"), QStringLiteral("Connect"));
    ASSERT_GE(connect, 0);
    accounts->press(connect);

    // The code as plain text on the sheet, the verification page in the
    // browser.
    ASSERT_TRUE(within([&] { return accounts->gitHubSheet() && accounts->gitHubSheet()->code() == u"KQZP-7LMX"; }));
    EXPECT_TRUE(within([&] { return showsLine(settings, QStringLiteral("KQZP-7LMX")); }));
    EXPECT_TRUE(within([&] { return !browser->opened.empty(); }));
    EXPECT_EQ(browser->opened, std::vector<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/login/device"))});
    EXPECT_EQ(holding(settings, QStringLiteral("dev-2")), QStringList());

    // The fake grants at the second poll (the polls an interval apart on
    // the model's clock, moved a second at a time).
    for (int second = 0; second < 30 && !hasSecret(*run->model, QString(Keychain::githubToken)); ++second) {
        run->world.clock.advance(1);
        QTest::qWait(50);
    }
    ASSERT_TRUE(within([&] { return hasSecret(*run->model, QString(Keychain::githubToken)); }));
    EXPECT_EQ(polls, 2);
    const QString connected = QStringLiteral("Connected · reviews waiting on you, and yours waiting on others");
    EXPECT_TRUE(within([&] { return gitHubDetail() == connected; })) << gitHubDetail().toStdString();
    EXPECT_TRUE(within([&] { return showsLine(settings, connected); }));
    EXPECT_EQ(holding(settings, QStringLiteral("ghu_granted7")), QStringList());

    // The read that follows: the review card with the size and the checks.
    const Loop* card = nullptr;
    ASSERT_TRUE(within([&] {
        card = findLoop(*run->model, QStringLiteral("github:4242007"));
        return card && card->pullDetails;
    })) << "no review card with details";
    EXPECT_EQ(card->kind, Loop::Kind::review);
    EXPECT_EQ(card->title, QStringLiteral("Faster parser"));
    EXPECT_EQ(pullDetailsLine(*card), QStringLiteral("12 files · +340 −25 · 1 check failed"));
}

} // namespace
} // namespace brx
