// GitHub's sign-in sheet: what it shows and which buttons it offers at each
// step of the sign-in, its reactions (the code onto the clipboard, GitHub's
// page and the installation page opened, each only when it should), how a
// run ends (closed with a token, else its failure with "Try again"), and the
// whole device sign-in against a fake GitHub, left for the token guide or
// cancelled, in the accounts page's view.

#include "windows/GitHubConnectSheet.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "windows/AccountSettingsPage.h"
#include "windows/SetupPresenter.h"

#include "tests/support/Async.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ServedModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::github_sheet_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using windows::GitHubSheetModel;

// A model whose GitHub is the fake server, with a client id for the App.
struct SheetWorld : test::WithSecretStore {
    // Members are built top to bottom and torn down in reverse: the client takes this clock, so
    // the clock comes first, and the model goes away before the client it was given a pointer to.
    // Keep that order when adding a member.
    test::ModelWorld world;
    FakeHttpServer server;
    HttpClient http{world.clock};
    ModelHolder model;
    test::OpenedLinks links;
    QObject owner;
    // Counts started runs, not finished ones, since it goes up before the wait; a test can
    // therefore tell a retry from a run still going on.
    int runs = 0;
    // What a scripted run leaves when it ends: a stored token, a problem.
    bool storesToken = false;
    std::optional<QString> problem;

    SheetWorld() {
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        // Set after the endpoints are rebuilt, because that assignment replaces the whole struct.
        // Without a client id the sheet fails at once and starts no run.
        env.endpoints.githubClientID = QStringLiteral("Iv1.sheettest");
        env.http = &http;
        env.secrets = &store;
        model = makeModel(env);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }

    // A run that waits 10 seconds of the fake clock, then ends as scripted.
    GitHubSheetModel::SignIn scripted() {
        // The flags are read through the captured pointer only after the wait, so a test may set
        // them at any time before endRun(). The captures live in the lambda object and not in the
        // coroutine's frame, so whoever holds the sign-in must keep it until the run is over.
        return [this](AppModel& m) -> QCoro::Task<void> {
            ++runs;
            co_await sleepFor(world.clock, 10);
            // The two outcomes are independent: with neither set, the run ends with no token and
            // no problem, which is the case that gets the sheet's general failure text.
            if (storesToken) saveSecret(m, QStringLiteral("ghu_stored"), QString(Keychain::githubToken));
            if (problem) recordProblem(m, *problem, ErrorSource{ErrorSource::Kind::github, {}});
        };
    }
    // Moves the clock by the same 10 seconds the scripted run sleeps, so a change to one needs the
    // other changed too. The rounds of event processing then let the resumed coroutine and
    // whatever it queues finish before the test looks.
    void endRun() {
        world.clock.advance(10);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    // Writes the sign-in step straight into the model's state, which the sheet follows. A scripted
    // run never touches it, so tests move through the steps by hand, and nullopt stands for no
    // step.
    void step(std::optional<GitHubConnecting> value) {
        agentsState(*model).setGithubConnecting(std::move(value));
    }
    // The scheme is fixed to https because the sheet refuses to open an http page. Links are only
    // recorded and compared here, so nothing has to answer at this address.
    QString web(const char* path) const {
        return QStringLiteral("https://%1%2").arg(server.baseUrl().host(), QString::fromLatin1(path));
    }
    QString installPage() const { return web("/apps/brenvixai/installations/new"); }
};

// The clipboard belongs to the whole process and keeps its text from one test to the next, so a
// check proves a copy only if that code was not already there.
QString clipboardText() { return QGuiApplication::clipboard()->text(); }

TEST(GitHubConnectSheet, EachStepShowsItsBlockAndItsClosingButton) {
    struct Case {
        const char* name;
        std::optional<GitHubConnecting> step;
        const char* state;
        const char* status;
        const char* close;
        const char* code;
    };
    // The host must be the one the fake server uses, or the sheet would not treat this as GitHub's
    // page.
    const Url device(QStringLiteral("https://127.0.0.1/login/device"));
    const std::vector<Case> cases{
        {"none yet", std::nullopt, "asking", "Asking GitHub for a code…", "Cancel", ""},
        {"starting", GitHubConnecting::starting(), "asking", "Asking GitHub for a code…", "Cancel", ""},
        {"code", GitHubConnecting::enterCode(QStringLiteral("WDJB-MJHT"), device), "code",
         "Enter this code on GitHub", "Cancel", "WDJB-MJHT"},
        {"repositories",
         GitHubConnecting::chooseRepositories(Url(QStringLiteral("https://127.0.0.1/apps/brenvixai/installations/new"))),
         "repositories", "Choose repositories", "Later", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld w;
        GitHubSheetModel sheet(*w.model, w.scripted());
        sheet.start();
        // Set after start(), because the sheet reacts to changes and not to the value it finds on
        // opening.
        w.step(c.step);
        EXPECT_EQ(sheet.state(), QString::fromUtf8(c.state));
        EXPECT_EQ(sheet.statusLine(), QString::fromUtf8(c.status));
        EXPECT_EQ(sheet.closeTitle(), QString::fromUtf8(c.close));
        // The hint follows the button: only "Later" promises that the choice can be made in
        // Settings, while "Cancel" stops the sign-in.
        EXPECT_EQ(sheet.closeHelp(), sheet.closeTitle() == u"Later"
                                         ? QStringLiteral("Close and choose repositories later in Settings (esc)")
                                         : QStringLiteral("Stop connecting GitHub (esc)"));
        EXPECT_EQ(sheet.code(), QString::fromUtf8(c.code));
        EXPECT_FALSE(sheet.offersTryAgain());
        // Moving between steps must not launch the sign-in again; the one run comes from start().
        EXPECT_EQ(w.runs, 1);
    }
    // Every character of the code, the dash too, is read out on its own.
    EXPECT_EQ(GitHubSheetModel::codeLabelFor(QStringLiteral("WDJB-MJHT")), QStringLiteral("Code W D J B - M J H T"));
}

TEST(GitHubConnectSheet, EachCodeIsCopiedAndItsPageOpensTheInstallationPageOnlyOnce) {
    SheetWorld w;
    GitHubSheetModel sheet(*w.model, w.scripted());
    // The value the sheet finds as it opens gets no reaction.
    w.step(GitHubConnecting::enterCode(QStringLiteral("OLD0-0000"), Url(w.web("/login/device"))));
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    sheet.start();
    EXPECT_TRUE(w.links.opened.isEmpty());

    w.step(GitHubConnecting::starting());
    EXPECT_TRUE(w.links.opened.isEmpty());
    w.step(GitHubConnecting::enterCode(QStringLiteral("ABCD-1234"), Url(w.web("/login/device"))));
    EXPECT_EQ(clipboardText(), QStringLiteral("ABCD-1234"));
    EXPECT_EQ(w.links.opened, QStringList{w.web("/login/device")});
    sheet.openVerificationAgain();
    sheet.openVerificationAgain();
    // One opening came by itself with the code and two from the presses, which makes 3.
    EXPECT_EQ(w.links.opened.size(), 3);

    const GitHubConnecting choose = GitHubConnecting::chooseRepositories(Url(w.installPage()));
    // Emptied so that the lists and counts below start from the repositories step.
    w.links.opened.clear();
    w.step(choose);
    EXPECT_EQ(w.links.opened, QStringList{w.installPage()});
    EXPECT_TRUE(sheet.openedInstall());
    // Back to a new code and again waiting for repositories: the new code is
    // copied and its page opened, the installation page not again.
    w.step(GitHubConnecting::enterCode(QStringLiteral("EFGH-5678"), Url(w.web("/login/device"))));
    w.step(choose);
    EXPECT_EQ(clipboardText(), QStringLiteral("EFGH-5678"));
    // The cleared list holds the first installation page and then the new code's page; the second
    // arrival at the repositories step added nothing.
    EXPECT_EQ(w.links.opened, (QStringList{w.installPage(), w.web("/login/device")}));
    // The button opens it on every press.
    sheet.chooseRepositories();
    sheet.chooseRepositories();
    // One automatic opening plus two presses makes 3, so the once-only rule binds the sheet's own
    // reaction and not the button.
    EXPECT_EQ(w.links.opened.count(w.installPage()), 3);
}

TEST(GitHubConnectSheet, OnlyGitHubsOwnHttpsPageIsOpenedForTheCode) {
    // The first entry has the right host but the wrong scheme, the next two have hosts that merely
    // begin like an accepted one, and the last two are not web pages at all. A check by prefix or
    // by host alone would let some through.
    const std::vector<QString> pages{
        QStringLiteral("http://127.0.0.1/login/device"),
        QStringLiteral("https://github.evil.example/login/device"),
        QStringLiteral("https://127.0.0.1.evil.example/login/device"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("file:///etc/passwd"),
    };
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        SheetWorld w;
        GitHubSheetModel sheet(*w.model, w.scripted());
        sheet.start();
        w.step(GitHubConnecting::enterCode(QStringLiteral("WXYZ-0001"), Url(page)));
        // The code is copied even when its page is refused, so the user can still type it in by
        // hand.
        EXPECT_EQ(clipboardText(), QStringLiteral("WXYZ-0001"));
        // Pressing the button goes no further than the automatic opening: the list stays empty
        // after both.
        sheet.openVerificationAgain();
        EXPECT_TRUE(w.links.opened.isEmpty());
    }
}

TEST(GitHubConnectSheet, ARunEndsClosedWithATokenElseWithItsFailureAndTryAgain) {
    struct Case {
        const char* name;
        bool tokenBefore;
        bool storesToken;
        std::optional<QString> problem;
        std::optional<QString> failed; // none: the sheet closed
    };
    const std::vector<Case> cases{
        {"token stored by the run", false, true, std::nullopt, std::nullopt},
        {"token stored before the sheet opened", true, false, std::nullopt, std::nullopt},
        {"the sign-in's failure, word for word", false, false, QStringLiteral("GitHub said the code ran out."),
         QStringLiteral("GitHub said the code ran out.")},
        {"no failure recorded", false, false, std::nullopt,
         QStringLiteral("GitHub sign-in didn't finish. Try again when you're ready.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld w;
        if (c.tokenBefore)
            saveSecret(*w.model, QStringLiteral("github_pat_before"), QString(Keychain::githubToken));
        w.storesToken = c.storesToken;
        w.problem = c.problem;
        // Declared after the world, so it is destroyed first, even when the retried run below is
        // still waiting on the world's clock.
        GitHubSheetModel sheet(*w.model, w.scripted());
        int dismissed = 0;
        QObject::connect(&sheet, &GitHubSheetModel::dismissed, &w.owner, [&] { ++dismissed; });
        sheet.start();
        EXPECT_EQ(sheet.state(), QStringLiteral("asking"));
        w.endRun();
        EXPECT_EQ(sheet.failed(), c.failed);
        // A sheet that closes says so exactly once, and one that failed stays open and never does.
        EXPECT_EQ(dismissed, c.failed ? 0 : 1);
        EXPECT_EQ(sheet.offersTryAgain(), c.failed.has_value());
        if (!c.failed)
            continue;
        EXPECT_EQ(sheet.state(), QStringLiteral("failed"));
        // Try again: the failure goes at once and a fresh run starts.
        sheet.tryAgain();
        EXPECT_EQ(sheet.failed(), std::nullopt);
        // Counts retries and not runs: after the first retry it is 1 while two runs have started.
        EXPECT_EQ(sheet.attempt(), 1);
        EXPECT_EQ(w.runs, 2);
        EXPECT_EQ(sheet.state(), QStringLiteral("asking"));
    }
}

TEST(GitHubConnectSheet, ABuildWithoutTheAppsClientIdSaysSoWithoutTryAgain) {
    test::ServedModelWithSecrets w; // no client id
    int runs = 0;
    GitHubSheetModel sheet(*w.model, [&](AppModel&) -> QCoro::Task<void> {
        ++runs;
        co_return;
    });
    sheet.start();
    // The failure is there as soon as start() returns, with no events processed. Another try would
    // meet the same missing id, so none is offered.
    EXPECT_EQ(sheet.failed(), QStringLiteral("GitHub sign-in isn't set up in this build."));
    EXPECT_FALSE(sheet.offersTryAgain());
    EXPECT_EQ(runs, 0);
}

// The real device sign-in against a fake GitHub that never sees the user
// authorise: the code is shown, copied and its page opened once; leaving for
// the token guide or cancelling ends the sign-in, storing nothing.
TEST(GitHubConnectSheet, TheDeviceSignInEndsWhenTheUserLeavesForTheTokenGuideOrCancels) {
    for (const bool tokenInstead : {true, false}) {
        SCOPED_TRACE(tokenInstead ? "token instead" : "cancel");
        SheetWorld w;
        const QString device = w.web("/login/device");
        w.server.on("POST", QStringLiteral("/github-web/login/device/code"),
                    Reply::json(200, QStringLiteral(R"({"device_code":"dev-1","user_code":"QRST-9876",)"
                                                    R"("verification_uri":"%1","expires_in":900,"interval":5})")
                                         .arg(device)
                                         .toUtf8()));
        // This answer means the user has not approved yet, so polling goes on and no token ever
        // comes; only leaving or cancelling can end the sign-in.
        w.server.on("POST", QStringLiteral("/github-web/login/oauth/access_token"),
                    Reply::json(200, R"({"error":"authorization_pending"})"));
        // No scripted sign-in is put in its place here, so the page runs the real one against the
        // server's two replies.
        windows::AccountSettingsPage page(*w.model);
        page.openSetup(SetupSheet::github);
        GitHubSheetModel* sheet = page.gitHubSheet();
        ASSERT_TRUE(sheet);
        // The code arrives through a real HTTP exchange, so the event loop has to turn until the
        // sheet has it.
        ASSERT_TRUE(test::spinUntil([&] { return sheet->state() == u"code"; }));
        EXPECT_EQ(sheet->code(), QStringLiteral("QRST-9876"));
        EXPECT_EQ(clipboardText(), QStringLiteral("QRST-9876"));
        EXPECT_EQ(w.links.opened, QStringList{device});
        EXPECT_EQ(w.server.count(QStringLiteral("/github-web/login/device/code")), 1);

        if (tokenInstead) {
            // The page lets go of its sheet here, so the earlier pointer must not be used after
            // this call. The setup itself stays on GitHub, now showing the guide, whereas
            // cancelling clears it.
            page.gitHubSheet()->useToken();
            ASSERT_TRUE(page.setupGuide());
            EXPECT_EQ(page.gitHubSheet(), nullptr);
            EXPECT_EQ(page.setup(), SetupSheet::github);
        } else {
            sheet->close();
            EXPECT_EQ(page.setup(), std::nullopt);
            EXPECT_EQ(page.gitHubSheet(), nullptr);
        }
        // The sign-in winds down after the sheet is gone, so the cleared step is waited for before
        // checking that no token was stored and no further page opened.
        EXPECT_TRUE(test::spinUntil([&] { return !agentsState(*w.model).githubConnecting(); }));
        EXPECT_FALSE(hasSecret(*w.model, QString(Keychain::githubToken)));
        EXPECT_EQ(w.links.opened, QStringList{device});
    }
}

TEST(GitHubConnectSheet, TheAccountsPageShowsEachStepWithoutWarnings) {
    SheetWorld w;
    windows::AccountSettingsPage page(*w.model);
    // Must be set before openSetup(), which makes the sheet and starts its run.
    page.gitHubSignIn = w.scripted();
    // Created after the page and so destroyed before it, which keeps the QML bindings from
    // outliving the object they read.
    test::QmlWindow view(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 640
    height: 700
    visible: true
    property AccountSettingsPage page
    AccountSheets { anchors.fill: parent; page: win.page }
}
)",
                         {{QStringLiteral("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(view.window) << view.error;
    page.openSetup(SetupSheet::github);
    ASSERT_TRUE(page.gitHubSheet());
    w.step(GitHubConnecting::enterCode(QStringLiteral("WDJB-MJHT"), Url(w.web("/login/device"))));
    w.step(GitHubConnecting::chooseRepositories(Url(w.installPage())));
    w.step(std::nullopt);
    // The run leaves neither token nor problem, so the sheet turns to its failed state and that
    // block is drawn too.
    w.endRun();
    EXPECT_EQ(page.gitHubSheet()->state(), QStringLiteral("failed"));
    page.gitHubSheet()->close();
    EXPECT_EQ(page.setup(), std::nullopt);
    // Lets QML finish taking the closed sheet down, so that warnings from bindings losing their
    // object are counted as well.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx::github_sheet_test
