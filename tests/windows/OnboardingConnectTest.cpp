/*
 * Checks the first run's connect page from its single rules up to a whole Google sign-in. The
 * rules for place order, Gmail's row, the sign-in lead and the reading line are fed plain values
 * from tables. The page tests build a ConnectTestWorld, change preferences, secrets or picks on
 * its model and flow, and read the result back from a ConnectPage or its rows. The page gets its
 * flow through setFlow before anything is read, and later changes must show in the same page
 * object. The last tests cover the toast in the welcome window and two overlapping sign-in
 * attempts against a fake browser.
 */
#include "windows/OnboardingConnect.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/Toast.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"
#include "windows/WelcomeToast.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

// Expected texts hold characters outside ASCII, such as "…" and "·", so they are read as UTF-8 and
// not as Latin-1.
QString connectTestText(const char* s) { return QString::fromUtf8(s); }

// Empty parts are skipped so that "" gives an empty list, meaning nothing picked; without that it
// would give a list holding one empty key.
QStringList connectTestKeys(const char* joined) {
    return QString::fromLatin1(joined).split(u' ', Qt::SkipEmptyParts);
}

// A model on a fake service with the flow over it; the glass look as given.
struct ConnectTestWorld : test::ServedModelWithSecrets {
    std::vector<QUrl> opened;
    // Belongs to the derived struct, so it is destroyed before the base's model, to which the flow
    // refers.
    std::unique_ptr<OnboardingFlow> flow;

    explicit ConnectTestWorld(bool glass = true) {
        // The preferences are set before the flow is made, so the flow starts with the wanted look
        // and with demo mode off.
        coreState(*model).mutatePrefs([glass](Preferences& p) {
            p.glassSea = glass;
            p.demoMode = false;
        });
        // Records links instead of opening them and reports success. The lambda holds a pointer to
        // this world, so the world must stay at its address for as long as the model can open
        // links.
        openWebLink(*model) = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        flow = std::make_unique<OnboardingFlow>(*model);
        // Email alone is picked so that Gmail comes first, one of the conditions for the page to
        // lead with the Google sign-in. Tests that need another order pick again.
        flow->setPicked({QStringLiteral("email")});
    }
    // Gives the model the service's own Google client. A world has none until this is called, and
    // several tests rely on that starting state.
    void builtInClient() {
        sourcesState(*model).brenvixClient =
            GoogleOAuthClient{QStringLiteral("service.apps"), QStringLiteral("s")};
    }
    // Changes one entry in place and keeps the others, so a test can add secrets one after
    // another.
    void secret(QLatin1StringView name, const char* value) {
        sourcesState(*model).mutateSecrets(
            [&](TextMap<QString>& s) { s[QString(name)] = QString::fromUtf8(value); });
    }
};

TEST(OnboardingConnect, PlacesComeInTheirOrderWithGmailWhenNothingIsPicked) {
    struct Row {
        const char* picked;
        const char* first;
        const char* rest;
    };
    // Both lists keep one fixed order whatever order was picked: "github slack" gives "slack
    // github" first and "email meetings linear agents" as the rest. An unknown key is dropped, so
    // "bogus" alone leaves nothing picked and falls back to email.
    for (const Row& r : {
             Row{"", "email", "slack meetings github linear agents"},
             Row{"github slack", "slack github", "email meetings linear agents"},
             Row{"agents linear github meetings slack email", "email slack meetings github linear agents", ""},
             Row{"bogus", "email", "slack meetings github linear agents"},
         }) {
        SCOPED_TRACE(r.picked);
        const ConnectPlaces places = connectPlaces(connectTestKeys(r.picked));
        EXPECT_EQ(places.first, connectTestKeys(r.first));
        EXPECT_EQ(places.rest, connectTestKeys(r.rest));
    }
    // The service's reading wins over the quick first run.
    EXPECT_EQ(connectLayout(true, true), ConnectLayout::serverGmail);
    // The first argument is the service's reading and the second the quick run; the quick layout
    // shows only when the first is false.
    EXPECT_EQ(connectLayout(false, true), ConnectLayout::quick);
    EXPECT_EQ(connectLayout(false, false), ConnectLayout::places);
}

TEST(OnboardingConnect, TheGoogleSignInLeadsOnlyWithNothingConnectedGmailFirstAndAClientOrThePlainLook) {
    struct Row {
        const char* what;
        bool glass;
        bool nothingConnected;
        bool client;
        const char* picked;
        bool signsIn;
    };
    // Three conditions must hold together: nothing connected, Gmail first, and either a client or
    // the plain look. An empty pick counts as Gmail first, as in "plain, client". "slack first"
    // has every other condition met and fails on the order alone.
    for (const Row& r : {
             Row{"glass, client", true, true, true, "email", true},
             Row{"glass, no client", true, true, false, "email", false},
             Row{"plain, no client", false, true, false, "email", true},
             Row{"plain, client", false, true, true, "", true},
             Row{"something connected", false, false, true, "email", false},
             Row{"slack first", true, true, true, "slack github", false},
         }) {
        SCOPED_TRACE(r.what);
        GoogleFacts facts;
        facts.glass = r.glass;
        facts.nothingConnected = r.nothingConnected;
        facts.client = r.client;
        EXPECT_EQ(signsInWithGoogle(facts, connectTestKeys(r.picked)), r.signsIn);
    }

    // The same, read from the model: a GitHub token counts as connected.
    ConnectTestWorld w(true);
    // One fact changes at a time. The glass look without a client gives no, adding the client
    // gives yes, and a GitHub token gives no again, although it has nothing to do with Google.
    EXPECT_FALSE(signsInWithGoogle(*w.flow));
    w.builtInClient();
    EXPECT_TRUE(signsInWithGoogle(*w.flow));
    w.secret(Keychain::githubToken, "ghp_1");
    EXPECT_FALSE(signsInWithGoogle(*w.flow));
}

TEST(OnboardingConnect, GmailRowDetailAndTrailingFollowTheirFirstMatchingRule) {
    struct Row {
        const char* what;
        bool glass;
        bool client;
        bool builtIn;
        bool session;
        // Empty and "" mean different things: no value is an account that isn't connected, while
        // "" is a connected one whose address isn't known, for which the row says "Connected".
        std::optional<const char*> account;
        bool signsIn;
        const char* detail;
        GmailTrailing trailing;
    };
    // An account wins over every other fact, so the first row shows the address although a client
    // is there too. The third and fourth rows differ in the session and in whether the page signs
    // in, and that moves both the detail and the button.
    for (const Row& r : {
             Row{"connected", true, true, true, false, "ann@x.com", false, "ann@x.com", GmailTrailing::connected},
             Row{"connected, no address", false, false, false, false, "", false, "Connected",
                 GmailTrailing::connected},
             Row{"first service sign-in, page signs in", true, true, true, false, {}, true,
                 "Your own Google account, not a shared one. It's how you sign in to Brenvix", GmailTrailing::none},
             Row{"glass, session held, row offers it", true, true, true, true, {}, false,
                 "Replies, meetings and promises, in one list", GmailTrailing::signIn},
             Row{"glass, no client", true, false, false, false, {}, false,
                 "Replies, meetings and promises, in one list", GmailTrailing::none},
             Row{"plain, own client", false, true, false, false, {}, false, "Opens your browser to sign in",
                 GmailTrailing::signIn},
             Row{"plain, no client", false, false, false, false, {}, false, "A one-time setup, about 10 minutes",
                 GmailTrailing::setUp},
         }) {
        SCOPED_TRACE(r.what);
        GoogleFacts facts;
        facts.glass = r.glass;
        facts.client = r.client;
        facts.builtInClient = r.builtIn;
        facts.serviceSession = r.session;
        if (r.account)
            facts.account = QString::fromUtf8(*r.account);
        EXPECT_EQ(gmailRowDetail(facts), connectTestText(r.detail));
        // Whether the page itself signs in is passed in, not worked out from the facts. When it is
        // true the row gives up its button, so the same sign-in isn't offered twice.
        EXPECT_EQ(gmailRowTrailing(facts, r.signsIn), r.trailing);
        // The expectation tests whether an account is present, not its text, so a connected
        // account without an address also ends the offer of other ways.
        EXPECT_EQ(offersOtherWaysToConnect(facts), r.glass && !r.account);
    }
}

TEST(OnboardingConnect, ReadingLineShowsTheReadThenWhatItFound) {
    // A total of 0 means the amount isn't known yet, so the line has no count; the next value,
    // with 3 and 20, gives "3 of 20".
    const ReadingProgress starting{ReadingProgress::Kind::catchUp, 0, 0, false};
    const ReadingProgress reading{ReadingProgress::Kind::catchUp, 3, 20, false};
    struct Row {
        std::optional<ReadingProgress> progress;
        bool accounts;
        std::size_t cards;
        const char* text;
        bool found;
    };
    // A read in progress wins over the cards: with 4 waiting, the line still tells of the reading
    // and found stays false. Once it is over, 1 card takes the singular, 7 the plural, and 0 cards
    // or no accounts leave the line empty.
    for (const Row& r : {
             Row{starting, true, 4, "Reading your inbox…", false},
             Row{reading, true, 4, "Reading your inbox: 3 of 20", false},
             Row{std::nullopt, true, 1, "1 thing needs you already.", true},
             Row{std::nullopt, true, 7, "7 things need you already.", true},
             Row{std::nullopt, true, 0, "", false},
             Row{std::nullopt, false, 7, "", false},
         }) {
        SCOPED_TRACE(r.text);
        const ReadingLine line = inboxReadingLine(r.progress, r.accounts, r.cards);
        EXPECT_EQ(line.text, connectTestText(r.text));
        EXPECT_EQ(line.found, r.found);
    }
}

TEST(OnboardingConnect, TheAgreementSpeaksOfSigningInOnlyWhileTheSignInAlsoSignsInToTheService) {
    struct Row {
        const char* what;
        bool quick;
        const char* picked;
        bool session;
        const char* opening;
    };
    // In the places layout the order decides: Slack first makes it "By connecting". The quick
    // layout says "By signing in" even with Slack first, and a session already held turns it back
    // to "By connecting".
    for (const Row& r : {
             Row{"places, Gmail first", false, "email", false, "By signing in, you agree to Brenvix's"},
             Row{"places, Slack first", false, "slack", false, "By connecting, you agree to Brenvix's"},
             Row{"quick, Slack first", true, "slack", false, "By signing in, you agree to Brenvix's"},
             Row{"session held", false, "email", true, "By connecting, you agree to Brenvix's"},
         }) {
        SCOPED_TRACE(r.what);
        ConnectTestWorld w;
        w.builtInClient();
        coreState(*w.model).mutatePrefs([&](Preferences& p) { p.quickFirstRun = r.quick; });
        w.flow->setPicked(connectTestKeys(r.picked));
        if (r.session)
            w.secret(Keychain::brenvixSession, "session");
        ConnectPage page;
        page.setFlow(w.flow.get());
        // Confirms that the preference took effect, so that a wrong opening below can't be blamed
        // on the wrong layout.
        EXPECT_EQ(page.layout(), r.quick ? u"quick" : u"places");
        EXPECT_EQ(page.agreement(), connectTestText(r.opening));
    }

    // Terms and privacy open on the service's own host, under its address.
    ConnectTestWorld w;
    ConnectPage page;
    page.setFlow(w.flow.get());
    page.openTerms();
    page.openPrivacy();
    // An assertion, because the checks below index both entries and would read past the end if a
    // link had not opened.
    ASSERT_EQ(w.opened.size(), 2u);
    EXPECT_EQ(w.opened[0].host(), w.server.baseUrl().host());
    // The port is compared as well as the host, since the fake service is told apart from others
    // on the same machine by its port. The path checks look only at the ending and allow for a
    // path in the base address.
    EXPECT_EQ(w.opened[0].port(), w.server.baseUrl().port());
    EXPECT_TRUE(w.opened[0].path().endsWith(u"/terms")) << qPrintable(w.opened[0].toString());
    EXPECT_TRUE(w.opened[1].path().endsWith(u"/privacy")) << qPrintable(w.opened[1].toString());
}

// Each object must be a ConnectRowView, since the result of the cast is used directly.
QStringList connectTestRowKeys(const QList<QObject*>& rows) {
    QStringList keys;
    for (QObject* row : rows)
        keys.append(qobject_cast<ConnectRowView*>(row)->key());
    return keys;
}

TEST(OnboardingConnect, MorePlacesListsTheRestBelowAndAllSixNeedNoButton) {
    ConnectTestWorld w;
    w.flow->setPicked({});
    ConnectPage page;
    page.setFlow(w.flow.get());
    EXPECT_EQ(connectTestRowKeys(page.firstRows()), connectTestKeys("email"));
    EXPECT_TRUE(page.offersMore());
    // The remaining places exist but aren't listed until toggleMore is called, so an empty list
    // here doesn't mean that none are left.
    EXPECT_TRUE(page.restRows().isEmpty());
    EXPECT_EQ(page.moreTitle(), u"More places");

    page.toggleMore();
    EXPECT_EQ(connectTestRowKeys(page.restRows()), connectTestKeys("slack meetings github linear agents"));
    EXPECT_EQ(page.moreTitle(), u"Fewer");
    EXPECT_EQ(page.moreHelp(), u"Hide the other places");

    // The list is still unfolded from the toggle above. With all six picked nothing is left to
    // unfold, so the rest is empty and the button goes, whatever the toggle says.
    w.flow->setPicked(placeKeys());
    EXPECT_FALSE(page.offersMore());
    EXPECT_TRUE(page.restRows().isEmpty());
    EXPECT_EQ(connectTestRowKeys(page.firstRows()), placeKeys());

    // The service reads Gmail: its own rows, whatever was picked.
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.serverGmail = {QStringLiteral("a@x.com"), QStringLiteral("b@y.com")};
    });
    EXPECT_EQ(page.layout(), u"serverGmail");
    const QList<QObject*> server = page.serverRows();
    // The service's rows ignore the picks: all six are still picked, yet serverGmail stands in
    // place of email, and headsUp is added at the end.
    EXPECT_EQ(connectTestRowKeys(server), connectTestKeys("serverGmail slack meetings github linear agents headsUp"));
    EXPECT_EQ(qobject_cast<ConnectRowView*>(server.front())->detail(), u"a@x.com, b@y.com · from your Brenvix account");
}

TEST(OnboardingConnect, RowButtonsOpenTheirSheetsAndTheAgentConfirmation) {
    ConnectTestWorld w(true);
    ConnectPage page;
    page.setFlow(w.flow.get());
    // Searches the page's current rows on every call, so it finds a row wherever the picks have
    // put it. With all places picked, each of them is among the first rows.
    const auto row = [&](const char* key) {
        for (QObject* r : page.firstRows() + page.restRows())
            if (auto* view = qobject_cast<ConnectRowView*>(r); view->key() == QLatin1String(key))
                return view;
        // A lambda without a stated return type needs the same type from every return; a bare
        // nullptr would not match the pointer returned above.
        return static_cast<ConnectRowView*>(nullptr);
    };
    w.flow->setPicked(placeKeys());

    // Glass look without a client: the row has no button of its own; its
    // other ways open the Google setup guide, as the page's sign-in does; no
    // sign-in starts and Settings stays closed.
    QStringList windowsOpened;
    // The callback refers to a local list, so it is replaced with an empty one before the test
    // ends and the list goes out of scope.
    setKeptOpenWindow([&](const QString& id) { windowsOpened << id; });
    ConnectRowView* gmail = row("email");
    EXPECT_EQ(gmail->trailing(), u"none");
    EXPECT_TRUE(gmail->otherWays());
    gmail->pressOtherWays();
    EXPECT_EQ(w.flow->setup(), u"google");
    w.flow->setSetup(QString());
    // Without a client, starting the sign-in leads to the same guide as the row's other ways. No
    // attempt begins, and no agreement to data sharing is recorded.
    startGoogleSignIn(*w.flow);
    EXPECT_EQ(w.flow->setup(), u"google");
    EXPECT_TRUE(windowsOpened.isEmpty());
    w.flow->setSetup(QString());
    EXPECT_FALSE(sourcesState(*w.model).signingInToGoogle());
    EXPECT_FALSE(data::dataSharingAgreed(*w.model));
    setKeptOpenWindow({});

    // With a client of the user's own in the settings, the page signs in.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.googleClientID = QStringLiteral("mine.apps"); });
    // The user's own client is in two places: its id in the preferences and its secret among the
    // secrets. Both are set before the sign-in is expected to lead.
    w.secret(Keychain::googleClientSecret, "s");
    // The row still has no button, but for another reason: before, there was no client to sign in
    // with; now the page's own sign-in takes the lead.
    EXPECT_EQ(gmail->trailing(), u"none");
    EXPECT_EQ(gmail->detail(), u"Replies, meetings and promises, in one list");
    EXPECT_TRUE(signsInWithGoogle(*w.flow));
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.googleClientID.clear(); });

    // Slack and Linear open their setup guides; GitHub's sign-in needs a
    // client id this build lacks: its button is off, with why.
    EXPECT_FALSE(row("github")->buttonEnabled());
    EXPECT_FALSE(row("github")->buttonHelp().isEmpty());
    for (const char* key : {"slack", "linear"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(row(key)->buttonEnabled());
        EXPECT_FALSE(row(key)->buttonHelp().isEmpty());
        // Clears the guide left by the round before, so the name checked below can only come from
        // this press.
        page.closeSetup();
        row(key)->press();
        EXPECT_EQ(w.flow->setup(), QString::fromLatin1(key));
    }
    page.closeSetup();
    EXPECT_TRUE(w.flow->setup().isEmpty());
    w.secret(Keychain::linearApiKey, "lin_1");
    EXPECT_EQ(row("linear")->trailing(), u"connected");

    // A stored but empty GitHub token is no connection.
    w.secret(Keychain::githubToken, "");
    EXPECT_EQ(row("github")->trailing(), u"button");
    w.secret(Keychain::githubToken, "ghp_1");
    EXPECT_EQ(row("github")->trailing(), u"connected");

    // The meeting-notes sign-in is built: its button is on, with its help.
    EXPECT_TRUE(row("meetings")->buttonEnabled());
    EXPECT_FALSE(row("meetings")->buttonHelp().isEmpty());

    // Each agent's button says which file it adds the hooks to, and asks
    // first.
    ConnectRowView* agents = row("agents");
    // Must hold before the second agent is read by its index.
    ASSERT_EQ(agents->agents().size(), 2);
    const QVariantMap codex = agents->agents()[1].toMap();
    EXPECT_EQ(codex[QStringLiteral("name")].toString(), u"Codex");
    EXPECT_TRUE(codex[QStringLiteral("enabled")].toBool());
    EXPECT_TRUE(codex[QStringLiteral("help")].toString().contains(u"~/.codex/hooks.json"));
    agents->pressAgent(codex[QStringLiteral("source")].toString());
    EXPECT_EQ(w.flow->confirmingAgent(), u"codex");
    // Only the end of the path is compared, because the part before it is the home folder, which
    // the button's help writes as "~".
    EXPECT_TRUE(w.flow->confirmingFile().endsWith(u".codex/hooks.json"));
}

// The first run's window shows a toast that needs the user's eye while it is
// up (a link the desktop could not open, say), and no longer once its time
// is past; a quiet one stays with the list.
TEST(WelcomeToast, ShowsTheToastWhileItIsUp) {
    ConnectTestWorld w(true);
    WelcomeToast notice;
    notice.setFlow(w.flow.get());
    EXPECT_FALSE(notice.shown());
    // A plain toast without needsAttention comes first: it is up, but the welcome window must not
    // show it.
    showToast(*w.model, Toast::plain(QStringLiteral("Sent"), coreState(*w.model).exactNow));
    EXPECT_FALSE(notice.shown());
    Toast toast = Toast::plain(QStringLiteral("Your desktop couldn't open the link to example.com."),
                               coreState(*w.model).exactNow);
    toast.needsAttention = true;
    showToast(*w.model, toast);
    EXPECT_TRUE(notice.shown());
    EXPECT_EQ(notice.text(), u"Your desktop couldn't open the link to example.com.");
    // One second past the toast's own lifetime, so the check doesn't land on the exact moment it
    // ends.
    const Timestamp later{coreState(*w.model).exactNow.seconds + toast.lifetime() + 1};
    coreState(*w.model).exactNow = later;
    // The exact time and the shown time are set separately, so both are moved to the same moment
    // before the notice is read again.
    coreState(*w.model).setShownNow(later);
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(notice.text().isEmpty());
}

// Two presses, then the browser comes back to the first attempt: its
// listener is gone, so nothing answers there; the second attempt's answer
// is the one that counts.
TEST(OnboardingConnectSignIn, ASecondPressClosesTheFirstAttemptsListener) {
    ConnectTestWorld w;
    w.builtInClient();
    // The sign-in's pages are read from this browser's own list, not from the world's list of
    // opened links.
    test::FakeBrowser browser{w.world.clock};
    ConnectPage page;
    page.setFlow(w.flow.get());

    startGoogleSignIn(*w.flow);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_TRUE(data::dataSharingAgreed(*w.model));
    EXPECT_TRUE(sourcesState(*w.model).signingInToGoogle());
    startGoogleSignIn(*w.flow);
    ASSERT_EQ(browser.opened.size(), 2u);
    // Each attempt has its own address, which is what lets the test answer one and leave the other
    // waiting.
    EXPECT_NE(browser.opened[0].toString(), browser.opened[1].toString());

    test::finish(browser.browse({test::FakeBrowser::redirectWithCode(browser.opened[0], QStringLiteral("late"))}));
    ASSERT_EQ(browser.visits.size(), 1u);
    // A status of 0 means that no listener answered, so the late code never got back to the app.
    EXPECT_EQ(browser.visits[0].status, 0);
    // The late answer must neither end the second attempt nor put a problem on the page.
    EXPECT_TRUE(sourcesState(*w.model).signingInToGoogle());
    EXPECT_TRUE(page.problem().isEmpty());

    const QUrl& second = browser.opened[1];
    // The state is copied from the second attempt's own address, since an OAuth answer is matched
    // to its request by that value. Here the listener is still up, so the visit gets a 200
    // although the answer is a refusal.
    test::finish(browser.browse({test::FakeBrowser::redirect(
        second, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                 {QStringLiteral("state"), test::FakeBrowser::param(second, "state")}})}));
    EXPECT_EQ(browser.visits.back().status, 200);
    // The refusal reaches the model only after the browser's visit is done, so the test waits for
    // the attempt to end before it reads the problem and the offer to try again.
    EXPECT_TRUE(test::spinUntil([&] { return !sourcesState(*w.model).signingInToGoogle(); }));
    EXPECT_EQ(page.problem(), u"Brenvix is invite-only for now. Ask for an invite at invites@brenvix.app.");
    EXPECT_TRUE(page.offersTryAgain());
    // No token request went out for either attempt.
    for (const test::FakeHttpServer::Request& r : w.server.requests())
        EXPECT_FALSE(r.path.contains(u"token")) << r.path.toStdString();
}

} // namespace
} // namespace brx::windows
