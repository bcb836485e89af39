// The states and controls of the accounts page's source rows, from the facts
// and from a model holding them.

#include "windows/AccountsSourceRows.h"
#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/AccountsGoogleRows.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::accountrowstest {
namespace {

using namespace accounts;

// Turns a row's controls into plain strings, so one comparison checks their number, order and
// titles. A menu gets " ▾" after its title, which makes a menu called Connect differ from a button
// called Connect.
QStringList titles(const std::vector<RowControl>& controls) {
    QStringList out;
    for (const RowControl& c : controls)
        out << (c.isMenu() ? c.title + QStringLiteral(" ▾") : c.title);
    return out;
}

// Returns a reference into the rows passed in, so the caller must keep that vector in a variable
// for as long as it uses the row. With equal titles the first row wins.
const AccountRowFacts& rowTitled(const std::vector<AccountRowFacts>& rows, const QString& title) {
    for (const AccountRowFacts& row : rows)
        if (row.title == title)
            return row;
    ADD_FAILURE() << "no row " << title.toStdString();
    // The failure above does not end the test, so something must still be returned. The empty row
    // is static because a reference to a plain local would dangle.
    static const AccountRowFacts none;
    return none;
}

// Several facts can hold at once, and the row shows only the first that matters: a problem, then
// another computer holding the source, then the connection's own status. The cases pair facts that
// compete to pin down that order. messageRows gives Slack at index 0 and Granola at index 1.
TEST(SlackAndGranolaRows, StatesFollowTheirFirstMatchingRule) {
    struct Case {
        const char* what;
        SourceFacts facts;
        RowKind kind;
        QString detail;
    };
    // Each set of facts below starts as a copy of this one and adds to it, so a case differs from
    // the bare token only in the fields named after it.
    SourceFacts token;
    token.hasSlackToken = true;
    // Held by Studio and failing at the same time: the expected detail is the problem's text,
    // which shows that the problem is looked at first.
    SourceFacts heldAndFailing = token;
    heldAndFailing.slackHeldBy = QStringLiteral("Studio");
    heldAndFailing.slackProblem = QStringLiteral("Slack refused the token.");
    // Held by Studio while the status here still says Connecting…: the row must count as working,
    // since the other computer is the one connected.
    SourceFacts heldConnecting = token;
    heldConnecting.slackHeldBy = QStringLiteral("Studio");
    heldConnecting.slackStatus = QStringLiteral("Connecting…");
    SourceFacts connected = token;
    connected.slackStatus = QStringLiteral("Connected");
    SourceFacts connecting = token;
    connecting.slackStatus = QStringLiteral("Connecting…");
    // A token with no status at all is a problem and not off: off is kept for having no token, and
    // its detail then describes what the source offers.
    for (const Case& c : {
             Case{"no token", SourceFacts{}, RowKind::off, QStringLiteral("Messages that need you · about 5 minutes to set up")},
             Case{"a token without the app token", token, RowKind::problem, QStringLiteral("Not set up")},
             Case{"a problem beats the lease", heldAndFailing, RowKind::problem, QStringLiteral("Slack refused the token.")},
             Case{"the lease beats connecting", heldConnecting, RowKind::working,
                  QStringLiteral("Connected on Studio, the computer in use: messages go there")},
             Case{"connected", connected, RowKind::working, QStringLiteral("Connected · messages arrive as they're sent")},
             Case{"connecting", connecting, RowKind::waiting, QStringLiteral("Connecting…")},
         }) {
        SCOPED_TRACE(c.what);
        const RowState state = slackState(c.facts);
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.detail, c.detail);
    }
    // The button follows the token and not the state: the bare token's state is a problem, yet the
    // row offers Change… and not Set up….
    EXPECT_EQ(titles(messageRows(token)[0].trailing), QStringList{QStringLiteral("Change…")});
    EXPECT_EQ(titles(messageRows(SourceFacts{})[0].trailing), QStringList{QStringLiteral("Set up…")});

    struct GranolaCase {
        const char* what;
        bool connected;
        std::optional<QString> email;
        std::optional<QString> problem;
        RowKind kind;
        QString detail;
        QStringList buttons;
    };
    // The problem's text decides the buttons. One saying the sign-in needs renewing is reworded
    // and adds Reconnect in front of Disconnect; another problem is shown as it stands with
    // Disconnect alone, since signing in again would not help there.
    for (const GranolaCase& c : {
             GranolaCase{"off", false, std::nullopt, std::nullopt, RowKind::off,
                         QStringLiteral("What you promised in meetings, and notes before them"), {QStringLiteral("Connect")}},
             GranolaCase{"no address", true, std::nullopt, std::nullopt, RowKind::working, QStringLiteral("Connected"),
                         {QStringLiteral("Disconnect")}},
             GranolaCase{"its address", true, QStringLiteral("a@x.com"), std::nullopt, RowKind::working,
                         QStringLiteral("a@x.com"), {QStringLiteral("Disconnect")}},
             GranolaCase{"another problem", true, std::nullopt, QStringLiteral("Granola is down."), RowKind::problem,
                         QStringLiteral("Granola is down."), {QStringLiteral("Disconnect")}},
             GranolaCase{"a sign-in to renew", true, std::nullopt, QStringLiteral("Granola sign-in needs renewing."),
                         RowKind::problem, QStringLiteral("Granola needs you to sign in again"),
                         {QStringLiteral("Reconnect"), QStringLiteral("Disconnect")}},
         }) {
        SCOPED_TRACE(c.what);
        SourceFacts facts;
        facts.granolaConnected = c.connected;
        facts.granolaEmail = c.email;
        facts.granolaProblem = c.problem;
        // Copied out by value, because the vector returned by messageRows is gone at the end of
        // this statement.
        const AccountRowFacts row = messageRows(facts)[1];
        EXPECT_EQ(row.state.kind, c.kind);
        EXPECT_EQ(row.state.detail, c.detail);
        EXPECT_EQ(titles(row.trailing), c.buttons);
    }
}

// Both sources go through taskRows and are found by title, so the test does not depend on where
// the rows stand in the list. For each source a problem must win over the other facts set beside
// it.
TEST(TaskRows, LinearAndGitHubStatesAndButtons) {
    struct Case {
        const char* what;
        SourceFacts facts;
        QString row;
        RowKind kind;
        QString detail;
        QStringList buttons;
    };
    // The three Linear sets build on each other: a key, then the key held by another computer,
    // then both with a problem. The last one must show the problem even though the lease is still
    // there.
    SourceFacts linearKey;
    linearKey.hasLinearKey = true;
    SourceFacts linearHeld = linearKey;
    linearHeld.linearHeldBy = QStringLiteral("another Mac");
    SourceFacts linearFailing = linearHeld;
    linearFailing.linearProblem = QStringLiteral("Linear refused the key.");
    SourceFacts gitHub;
    gitHub.hasGitHubToken = true;
    // Holds a need to choose repositories and a problem together. The problem takes the detail and
    // the kind, while the need still picks the button: Choose Repositories… stands where Reconnect
    // would be.
    SourceFacts repositories = gitHub;
    repositories.gitHubNeedsRepositories = true;
    repositories.gitHubProblem = QStringLiteral("GitHub is down.");
    // Copied from gitHub and not from repositories, so no choice of repositories is pending and
    // the same problem text leads to Reconnect.
    SourceFacts gitHubFailing = gitHub;
    gitHubFailing.gitHubProblem = QStringLiteral("GitHub is down.");
    const QString linear = QStringLiteral("Linear");
    const QString hub = QStringLiteral("GitHub");
    for (const Case& c : {
             Case{"no Linear key", {}, linear, RowKind::off,
                  QStringLiteral("Mentions and issues assigned to you · with an API key"), {QStringLiteral("Set up…")}},
             Case{"Linear read elsewhere", linearHeld, linear, RowKind::working,
                  QStringLiteral("Connected · read on another Mac, the computer in use"), {QStringLiteral("Disconnect")}},
             Case{"Linear failing", linearFailing, linear, RowKind::problem, QStringLiteral("Linear refused the key."),
                  {QStringLiteral("Reconnect"), QStringLiteral("Disconnect")}},
             Case{"no GitHub token", {}, hub, RowKind::off, QStringLiteral("Pull requests to review, and mentions"),
                  {QStringLiteral("Connect")}},
             Case{"GitHub connected", gitHub, hub, RowKind::working,
                  QStringLiteral("Connected · reviews waiting on you, and yours waiting on others"),
                  {QStringLiteral("Disconnect")}},
             Case{"repositories to choose and a problem", repositories, hub, RowKind::problem,
                  QStringLiteral("GitHub is down."), {QStringLiteral("Choose Repositories…"), QStringLiteral("Disconnect")}},
             Case{"GitHub failing", gitHubFailing, hub, RowKind::problem, QStringLiteral("GitHub is down."),
                  {QStringLiteral("Reconnect"), QStringLiteral("Disconnect")}},
         }) {
        SCOPED_TRACE(c.what);
        // Kept in a variable because rowTitled hands back a reference into it.
        const std::vector<AccountRowFacts> rows = taskRows(c.facts);
        const AccountRowFacts& row = rowTitled(rows, c.row);
        EXPECT_EQ(row.state.kind, c.kind);
        EXPECT_EQ(row.state.detail, c.detail);
        EXPECT_EQ(titles(row.trailing), c.buttons);
    }
    // With the problem gone, the pending choice is what remains to be shown, and the row goes from
    // problem to waiting.
    repositories.gitHubProblem.reset();
    EXPECT_EQ(gitHubState(repositories), windows::connectionState(RowKind::waiting, QStringLiteral("Choose which repositories Brenvix can see")));
}

// From the model: each connector counts only its own open cards, an empty
// GitHub token is none, and a Google address with capitals finds its
// problem as stored while Drive lists it lowercased.
TEST(AccountRowsFromModel, CountsTokensAndAddressesAsTheModelHoldsThem) {
    // The facts are now gathered by sourceFacts and googleFacts from a model with known contents,
    // instead of being filled in by hand, so this covers the gathering as well as the rows.
    test::ModelWithDefaults w;
    AppModel& m = w.model;
    std::vector<Loop> loops;
    // Appends a card to the list; nothing reaches the model until setLoops below, so the cards
    // must all be made before that call.
    auto card = [&](const char* id, const char* connector, Loop::Status status) {
        Loop loop = test::loop(QString::fromLatin1(id));
        ConnectorRef ref;
        ref.id = QString::fromLatin1(connector);
        loop.connector = ref;
        loop.status = status;
        loops.push_back(loop);
    };
    for (const char* id : {"t1", "t2", "t3"})
        card(id, "todoist", Loop::Status::open);
    card("t4", "todoist", Loop::Status::sending);
    card("t5", "todoist", Loop::Status::done);
    card("t6", "todoist", Loop::Status::done);
    coreState(m).setLoops(loops);
    sourcesState(m).setConnectedConnectors({QStringLiteral("todoist")});
    sourcesState(m).setRemindersConnected(true);
    // The key is present with an empty value. A test for the key alone would call GitHub
    // connected; the row must be off and offer Connect.
    sourcesState(m).mutateSecrets([](TextMap<QString>& s) { s[QString(Keychain::githubToken)] = QString(); });

    const std::vector<AccountRowFacts> rows = taskRows(sourceFacts(m));
    EXPECT_EQ(rowTitled(rows, QStringLiteral("Todoist")).state.detail, u"Connected · 3 due");
    EXPECT_EQ(rowTitled(rows, QStringLiteral("Reminders")).state.detail, u"Connected · nothing due");
    const AccountRowFacts& gitHub = rowTitled(rows, QStringLiteral("GitHub"));
    EXPECT_EQ(gitHub.state.kind, RowKind::off);
    EXPECT_EQ(titles(gitHub.trailing), QStringList{QStringLiteral("Connect")});

    // The first address has capitals and the second has none, so the first shows whether case is
    // kept or ignored at each step, and the second serves as the account Drive lacks.
    sourcesState(m).setGoogleAccounts({test::googleAccount(QStringLiteral("Ann.Vale@Example.com")),
                                       test::googleAccount(QStringLiteral("bo@example.com"))});
    // Recorded under the address spelled exactly as the account stores it. Looking the problem up
    // by a lowercased address would miss it, and the row would not be a problem.
    recordProblem(m, QStringLiteral("Gmail stopped answering."),
                  ErrorSource::google(QStringLiteral("Ann.Vale@Example.com")));
    // Drive lists the same account in lower case. Matching it to the Google account must ignore
    // case, or Ann would be offered Connect and Disconnect at once.
    sourcesState(m).setDriveAccounts({QStringLiteral("ann.vale@example.com")});
    const GoogleGroup group = googleGroup(googleFacts(m));
    ASSERT_EQ(group.rows.size(), 2u);
    EXPECT_EQ(group.rows[0].title, u"Ann.Vale@Example.com");
    EXPECT_EQ(group.rows[0].state.kind, RowKind::problem);
    EXPECT_EQ(titles(group.rows[0].trailing), QStringList{QStringLiteral("Disconnect…")});
    ASSERT_TRUE(group.drive);
    EXPECT_EQ(group.drive->state.detail, u"Connected for ann.vale@example.com");
    // One address still to connect, one connected: a menu beside a button.
    ASSERT_EQ(titles(group.drive->trailing), (QStringList{QStringLiteral("Connect ▾"), QStringLiteral("Disconnect")}));
    // Each control carries the address it acts on. The menu names the account still to connect,
    // and Disconnect passes the address as Drive lists it, in lower case, not as the Google
    // account spells it.
    EXPECT_EQ(group.drive->trailing[0].items[0].argument, u"bo@example.com");
    EXPECT_EQ(group.drive->trailing[1].argument, u"ann.vale@example.com");
}

// Checks the group in its two shapes. Without accounts it is a single row that offers to connect,
// with no Drive row and no add line. With an account it has that account's row, the add line and,
// once the address is known, Drive.
TEST(GoogleRows, GmailRowAccountRowsAndTheAddLine) {
    struct GmailCase {
        const char* what;
        bool client;
        bool service;
        QString button;
        bool alsoService;
    };
    // The missing client is looked at first: in the first case signing in to the service would be
    // possible, yet the button is Set up…. Only when both facts hold does the button become Sign
    // in with Google.
    for (const GmailCase& c : {
             GmailCase{"no client at all", false, true, QStringLiteral("Set up…"), false},
             GmailCase{"signed in to the service already", true, false, QStringLiteral("Connect"), false},
             GmailCase{"the first sign-in", true, true, QStringLiteral("Sign in with Google"), true},
         }) {
        SCOPED_TRACE(c.what);
        GoogleFacts facts;
        facts.hasSignInClient = c.client;
        facts.canSignInToService = c.service;
        const GoogleGroup group = googleGroup(facts);
        // An empty list of accounts still gives one row, which is where the connect button lives.
        ASSERT_EQ(group.rows.size(), 1u);
        EXPECT_EQ(group.rows[0].state, windows::connectionState(RowKind::off, QStringLiteral("Replies you owe, follow-ups, and your meetings")));
        ASSERT_EQ(titles(group.rows[0].trailing), QStringList{c.button});
        // The flag travels with the button and tells a sign-in that also covers the service from
        // one for Google alone, so it is set only in the case where both are possible.
        EXPECT_EQ(group.rows[0].trailing[0].flag, c.alsoService);
        EXPECT_FALSE(group.showsAddLine);
        EXPECT_FALSE(group.drive);
    }

    // One account at a time, given as its facts. The problem beats the computer that holds the
    // account, and that computer beats the wait for a first read.
    struct AccountCase {
        const char* what;
        GoogleAccountFacts account;
        QString title;
        RowKind kind;
        QString detail;
        QStringList buttons;
    };
    const QString ann = QStringLiteral("ann@x.com");
    const QString renew = QStringLiteral("Google sign-in needs renewing for ann@x.com. Reconnect.");
    // An account with no address has no buttons, as there is nothing yet to name in a disconnect.
    // The second and third cases differ only in Studio holding the account, which turns the wait
    // for a first read into working. In the last, Studio is still set but the sign-in problem
    // wins.
    for (const AccountCase& c : {
             AccountCase{"no address yet", {}, QStringLiteral("Google account"), RowKind::waiting,
                         QStringLiteral("Finding which account this is…"), {}},
             AccountCase{"read elsewhere before its first read", {ann, std::nullopt, std::nullopt, QStringLiteral("Studio")},
                         ann, RowKind::working, QStringLiteral("Gmail and Calendar · read on Studio, the computer in use"),
                         {QStringLiteral("Disconnect…")}},
             AccountCase{"first read under way", {ann, std::nullopt, std::nullopt, std::nullopt}, ann, RowKind::waiting,
                         QStringLiteral("Gmail and Calendar · reading your inbox…"), {QStringLiteral("Disconnect…")}},
             AccountCase{"a sign-in to renew", {ann, std::nullopt, renew, QStringLiteral("Studio")}, ann,
                         RowKind::problem, QString(), {QStringLiteral("Reconnect"), QStringLiteral("Disconnect…")}},
         }) {
        SCOPED_TRACE(c.what);
        GoogleFacts facts;
        facts.accounts = {c.account};
        // Set in every case, although it belongs to no account: the rows' kinds must stay as
        // listed, and the text must turn up on the add line only.
        facts.signInProblem = QStringLiteral("Google sign-in failed in Settings → Accounts.");
        const GoogleGroup group = googleGroup(facts);
        EXPECT_EQ(group.rows[0].title, c.title);
        EXPECT_EQ(group.rows[0].state.kind, c.kind);
        // An empty detail in a case means its wording is not checked here, only the kind and the
        // buttons.
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(group.rows[0].state.detail, c.detail);
        }
        EXPECT_EQ(titles(group.rows[0].trailing), c.buttons);
        EXPECT_EQ(group.drive.has_value(), c.account.email.has_value()) << "no address, no Drive";
        EXPECT_TRUE(group.showsAddLine);
        EXPECT_EQ(group.addLineProblem, u"Google sign-in failed in Settings → Accounts.") << "the add line keeps it whole";
        EXPECT_EQ(group.addAccount.title, u"Add Google Account…");
    }
}

} // namespace
} // namespace brx::accountrowstest
