/*
 * Checks which notices the panel shows, what they say and what their buttons do. NoticesWorld
 * holds one model on a fake clock; its helpers write model or view state and then run the event
 * loop, so a test can read the result at once. The tests read that result in three places: the
 * kinds list::panelNotices gives for the model, the texts and answers of ListNoticesModel, and the
 * ListNotices stack drawn from QML in a real window. Sign-ins, opened settings and, by default,
 * answers end in counters of the world, so a press is judged by what it recorded. The handlers
 * hold the world's address, so a world has to stay where it was made.
 */
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/ListNotices.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesTypes.h"
#include "model/Toast.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "panel/ListNoticesView.h"

#include "day/HoldTexts.h"
#include "foundation/OfflineText.h"
#include "service/GoogleAuth.h"
#include "panel/PanelViewState.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "platform/LinkOpener.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Gate.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::panel_notices_test {
namespace {

using list::ListNotice;
using test::q;
using Kind = ListNotice::Kind;

// The account fail() files problems under unless told otherwise, and so the hint a renewing
// sign-in is expected to be given.
const QString kMe = q("me@acme.com");
const QString kRenew = q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts.");
const QString kGmailOff = q("The Gmail API is turned off in your Google Cloud project. Turn it on, then reconnect.");

// Wednesday 8 March 2023, 10:00 UTC.
Timestamp wednesdayMorning() {
    // Built in UTC outright, so the instant is the same whatever zone the machine is in. The
    // weekday matters too: two days on is Friday 10 March, which the hold clash test expects to
    // read by name.
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2023, 3, 8), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch()));
}

// The notices drawn alone in a window, as the panel draws them.
constexpr const char* kDrawnNotices = R"(import QtQuick
import Brenvix
Window {
    width: 420; height: 300; visible: true
    property alias notices: stack.notices
    property alias stack: stack
    ListNotices { id: stack; width: 420 }
})";

// A model in en_US and UTC on a fake clock, with an OAuth client to sign in
// with and the user's agreement to share data, whose browser sign-in only
// counts itself; and the panel's notices over it, whose answers and settings
// window are counted.
struct NoticesWorld : test::ServedModelWithSecrets {
    // The base class is built first, so the model exists before the locale and zone change; the
    // notices are made in the constructor's body, with both in force.
    test::ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    test::ScopedTimeZone zone{"UTC"};
    PanelViewState state;
    // Declared after state and therefore destroyed before it: the notices keep using the state
    // they were given, which is how glass() changes their words.
    std::unique_ptr<ListNoticesModel> notices;
    int settingsOpened = 0;
    int signIns = 0;
    // The account passed to the latest sign-in. It is empty both when none ran and when one ran
    // without an account, so read it together with signIns.
    std::optional<QString> hint;
    // Each pair is move, then always: pressing Always records true and true.
    std::vector<std::pair<bool, bool>> clashAnswers;
    std::vector<bool> archivedAnswers;

    // With fakeAnswers false the answer handlers the notices came with stay in place, so an answer
    // acts on the model itself instead of being recorded.
    explicit NoticesWorld(bool fakeAnswers = true) {
        test::setNow(*model, wednesdayMorning());
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).brenvixClient = GoogleOAuthClient{q("service.apps"), q("s")};
        agree(true);
        // The coroutine reaches the world through its closure, which lives on in the model's slot
        // after this constructor returns. It awaits nothing, and QCoro starts a task at once, so a
        // sign-in is over by the time the call returns. It ends as declined, so no account comes
        // out of it.
        googleBrowserSignInForTesting(*model) =
            [this](GoogleAuth&, std::optional<QString> h) -> QCoro::Task<GoogleAuth::SignInResult> {
            ++signIns;
            hint = h;
            co_return GoogleAuth::SignInResult(
                std::unexpected(APIError::of(APIError::Kind::signInDeclined, q("Google"))));
        };
        notices = std::make_unique<ListNoticesModel>(*model, state);
        notices->openSettings = [this] { ++settingsOpened; };
        if (fakeAnswers) {
            // Each answer takes its question away, as the model's answers do.
            notices->answerHoldClash = [this](bool move, bool always) {
                clashAnswers.emplace_back(move, always);
                dayState(*model).setHoldClash(std::nullopt);
            };
            notices->answerArchived = [this](bool close) {
                archivedAnswers.push_back(close);
                sourcesState(*model).setArchivedAsking({});
            };
        }
    }
    void settle() {
        // Several passes, since an event handled in one pass can post work that a later one has to
        // take. processEvents does not wait for timers that are not yet due, so this gives
        // animations next to no time.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void later(double seconds) {
        // Moves the fake clock on from where it stands, so calls add up: later(899) and then
        // later(1) end 900 seconds on. No real time is spent.
        test::setNow(*model, coreState(*model).exactNow + seconds);
        settle();
    }
    void fail(const QString& text, const ErrorSource& source = ErrorSource::google(kMe)) {
        // The source matters besides the text: with the default one a renewing fix passes kMe as
        // its hint, with a bare googleSignIn source it passes none.
        recordProblem(*model, text, source);
        settle();
    }
    // A meeting landed on the held "Focus time"; it would move to `to`.
    void clash(Timestamp to, const QString& title = q("Focus time")) {
        // At 10:00 the hold is an hour long, from 11:00 to 12:00, and `to` is the start of the
        // hour offered instead. The held time and the question both carry the id ev1, and the
        // notice needs both: without the held time the question alone shows nothing.
        const Timestamp now = coreState(*model).exactNow;
        dayState(*model).setHeldTimes({HeldTime{q("ev1"), title, now + 3600, now + 7200, q("c1"), false}});
        dayState(*model).setHoldClash(MovedHold{q("ev1"), kMe, {now + 3600, 3600}, {to, 3600}});
        settle();
    }
    void archivedCard() {
        // The card has to be there for the question to name: the ask holds only ids, and the
        // sender's name in the notice's text comes from the card.
        addLoop(*model, test::gmailReply(q("a1")));
        sourcesState(*model).setArchivedAsking({ArchivedAsk{q("a1"), q("m-a1")}});
        settle();
    }
    void glass(bool on) {
        // The look belongs to the panel's state and not to the model, so a problem already showing
        // changes its words without being recorded again.
        state.set(&PanelViewState::glassSea, on);
        settle();
    }
    // Asks the model afresh instead of reading `notices`, so a test can hold what is due against
    // what the view's model says it shows.
    std::vector<Kind> kinds() const {
        std::vector<Kind> kinds;
        for (const ListNotice& n : list::panelNotices(*model))
            kinds.push_back(n.kind);
        return kinds;
    }
    // Const, for reading only; tests that press go through notices->problem(), whose runFix and
    // dismiss change things.
    const ProblemNoticeModel& problem() const { return *notices->problem(); }
};

// A link handler that records what it is handed, for the test's length.
struct OpenedLinks {
    // Taken before the constructor's body puts in the recorder, so the destructor has the earlier
    // handler to put back. Recorders that overlap must therefore end in the reverse of the order
    // they began.
    LinkHandler before = linkHandler();
    QStringList opened;
    OpenedLinks() {
        linkHandler() = [this](const QUrl& url) {
            // The handler holds this object's address, so the object must not be copied or moved
            // while installed. The true below reports the link as opened, and openFixLink returns
            // true for an https link on the strength of it.
            opened.push_back(url.toString());
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = before; }
};

TEST(PanelNotices, TheClashTheArchiveQuestionAndTheProblemShowInThatOrder) {
    NoticesWorld w;
    // The policy notice is due too; the panel shows it elsewhere.
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 8;
    });
    // The three are raised in the reverse of the order expected below, so the order shown cannot
    // come from the order of arrival.
    w.fail(kRenew);
    w.archivedCard();
    w.clash(coreState(*w.model).exactNow + 5 * 3600);
    EXPECT_EQ(w.kinds(), (std::vector<Kind>{Kind::holdClash, Kind::archived, Kind::problem}));
    EXPECT_TRUE(w.notices->holdClash()->shown());
    EXPECT_EQ(w.notices->archived()->text(), q("You archived Ann\u2019s email in Gmail. Close cards for emails you "
                                               "archive?"));
    EXPECT_TRUE(w.problem().shown());

    // The held time is gone while the question stands: no clash notice.
    dayState(*w.model).setHeldTimes({});
    w.settle();
    EXPECT_TRUE(dayState(*w.model).holdClash());
    EXPECT_EQ(w.kinds(), (std::vector<Kind>{Kind::archived, Kind::problem}));
    EXPECT_FALSE(w.notices->holdClash()->shown());
    EXPECT_TRUE(w.notices->archived()->shown());

    // A problem without a fix comes in the same place.
    w.fail(offlineSentence());
    // There is one place for problems: the offline one replaces the renewal, though that was
    // neither dismissed nor out of time.
    EXPECT_EQ(w.kinds(), (std::vector<Kind>{Kind::archived, Kind::passing}));

    // Nothing is saved while the keyring gives no key: said above the rest,
    // with a second ask of the keyring, until hidden for the run.
    coreState(*w.model).setDataAccess(DataAccess::unsaved);
    w.settle();
    EXPECT_EQ(w.kinds(), (std::vector<Kind>{Kind::keyring, Kind::archived, Kind::passing}));
    ASSERT_TRUE(w.notices->keyring()->shown());
    EXPECT_EQ(w.notices->keyring()->text(), keyringUnsavedNotice());
    EXPECT_EQ(w.notices->keyring()->labels(), (QStringList{q("Try again"), q("Hide")}));
    // Answers are indexes into labels(), so 1 is Hide. Data access is left unsaved here: hiding
    // alone takes the notice away, not a cure of its cause.
    w.notices->keyring()->answer(1);
    w.settle();
    EXPECT_FALSE(w.notices->keyring()->shown());
    EXPECT_EQ(w.kinds(), (std::vector<Kind>{Kind::archived, Kind::passing}));
}

TEST(PanelNotices, TheHoldClashAsksWhereTheHoldWouldGoInWordsOfNow) {
    NoticesWorld w;
    const Timestamp now = coreState(*w.model).exactNow;
    // Taken after the world has set its locale and zone, so the expected times are written under
    // the same settings as the notice's own.
    const Calendar calendar = Calendar::current();
    // Counted from Wednesday 10:00: 5 hours on is 15:00 the same day and needs no day, 25 hours on
    // is Thursday 11:00 and reads "tomorrow at", 48 hours on is Friday 10:00 and takes the
    // weekday's name.
    const struct {
        const char* what;
        Timestamp to;
        QString before; // the words before the ICU formatter's own time
    } cases[] = {
        {"later today", now + 5 * 3600, q("")},
        {"tomorrow", now + 86400 + 3600, q("tomorrow at ")},
        {"Friday", now + 2 * 86400, q("Friday at ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The title holds an ampersand and tags, to show that it reaches the sentence as typed,
        // neither escaped nor stripped.
        w.clash(c.to, q("Deep work & <b>review</b>"));
        // The time is asked of the formatter and not spelled out, because ICU's spacing around AM
        // and PM can differ between its releases.
        const QString to = c.before + day::calendarTimeText(c.to, calendar);
        EXPECT_EQ(list::holdClashAsk(*w.model), (list::HoldClashAsk{q("Deep work & <b>review</b>"), to}));
        EXPECT_EQ(w.notices->holdClash()->text(),
                  q("A meeting landed on \u201cDeep work & <b>review</b>\u201d. Move it to ") + to + u'?');
    }
    EXPECT_EQ(w.notices->holdClash()->labels(), (QStringList{q("Move it"), q("Always"), q("Leave it")}));
    // No archive question was raised in this world: the labels are there without one.
    EXPECT_EQ(w.notices->archived()->labels(), (QStringList{q("Close them"), q("Keep them")}));
}

TEST(PanelNotices, EachProblemLooksAsItsFixSays) {
    const QString filled = q("exclamationmark.circle.fill");
    const QString plainMark = q("exclamationmark.circle");
    const QString wifiSlash = q("wifi.slash");
    // In these rows the filled mark goes with a fix and the plain mark with a problem that has
    // none, while being offline has its own symbol. The two NSURLErrorDomain texts do not say
    // "offline" anywhere; -1009 and -1005 have to be recognised in the text.
    const struct {
        QString text;
        QString glassWords;
        QString plainWords; // empty: the whole text
        QString symbol;
        QString fix;
        QString fixHelp;
    } cases[] = {
        {kRenew, q("Gmail needs you to sign in again"), q("Google sign-in needs renewing. Reconnect."), filled,
         q("Reconnect"), q("Connect the account again to fix this")},
        {kGmailOff, q("The Gmail API is turned off"), {}, filled, q("Turn it on"),
         q("Fix this in Google Cloud, in your browser")},
        {q("Brenvix can't read the calendar. Allow it in Settings \u2192 Accounts."),
         q("Brenvix can't read the calendar"), {}, filled, q("Settings"), q("Open Settings to fix this")},
        {offlineSentence(), q("You're offline"), {}, wifiSlash, {}, {}},
        {connectionLostSentence(), q("You're offline"), {}, wifiSlash, {}, {}},
        {q("The operation couldn\u2019t be completed. (NSURLErrorDomain error -1009.)"), q("You're offline"), {},
         wifiSlash, {}, {}},
        {q("The operation couldn\u2019t be completed. (NSURLErrorDomain error -1005.)"), q("You're offline"), {},
         wifiSlash, {}, {}},
        {q("Linear is having trouble. Brenvix will try again shortly."),
         q("Linear is having trouble \u00b7 trying again"), {}, plainMark, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new world for each row, so that neither the last row's problem nor its glass look
        // carries over.
        NoticesWorld w;
        w.fail(c.text);
        const ProblemNoticeModel& p = w.problem();
        ASSERT_TRUE(p.shown());
        EXPECT_EQ(p.symbol(), c.symbol);
        EXPECT_EQ(p.fix(), c.fix);
        EXPECT_EQ(p.fixHelp(), c.fixHelp);
        // Only the renewal row has plain words of its own: "Reconnect in Settings → Accounts." is
        // cut to "Reconnect." The other rows show the recorded text whole.
        EXPECT_EQ(p.words(), c.plainWords.isEmpty() ? c.text : c.plainWords);
        // The help and the spoken name keep the whole text in both looks.
        EXPECT_EQ(p.help(), c.text);
        EXPECT_EQ(p.accessibleName(), q("Problem: ") + c.text);
        w.glass(true);
        EXPECT_EQ(p.words(), c.glassWords);
        EXPECT_EQ(p.help(), c.text);
    }
}

TEST(PanelNotices, AProblemShowsUnderFifteenMinutesAndOnceDismissedNotForADay) {
    NoticesWorld w;
    w.fail(kRenew);
    // One second short of the limit of 900. The next step lands exactly on 900, and that already
    // counts as over.
    w.later(899);
    EXPECT_TRUE(w.problem().shown());
    w.later(1);
    EXPECT_FALSE(w.problem().shown());
    // It leaves with its words, so they can fade out.
    EXPECT_EQ(w.problem().help(), kRenew);

    // Recorded again, it shows again from the next tick.
    w.fail(kRenew);
    w.later(1);
    EXPECT_TRUE(w.problem().shown());
    w.notices->problem()->dismiss();
    w.settle();
    EXPECT_FALSE(w.problem().shown());
    // Twice the point is that a new recording does not help: 3601 seconds after the dismissal the
    // same text, recorded again, still stays away, though without the dismissal it would show from
    // the next tick.
    w.later(3600);
    w.fail(kRenew);
    w.later(1);
    EXPECT_FALSE(w.problem().shown());
}

TEST(PanelNotices, AFixLinkOpensOnlyOverHttps) {
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://console.cloud.google.com/flows/enableapi?apiid=gmail.googleapis.com", true},
        {"http://console.cloud.google.com/flows/enableapi", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"brenvix://settings", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        OpenedLinks links;
        EXPECT_EQ(list::openFixLink(QUrl(QString::fromLatin1(c.link))), c.opens);
        // A refused link must not reach the handler at all, which the false result alone would not
        // prove.
        EXPECT_EQ(links.opened, c.opens ? QStringList{QString::fromLatin1(c.link)} : QStringList{});
    }

    // A Google API turned off opens the console once, and nothing else.
    NoticesWorld w;
    // The loop's recorders have all put the handler back by now, so this one saves and later
    // restores the handler from before the test.
    OpenedLinks links;
    w.fail(kGmailOff);
    w.notices->problem()->runFix();
    w.settle();
    EXPECT_EQ(links.opened,
              QStringList{q("https://console.cloud.google.com/flows/enableapi?apiid=gmail.googleapis.com")});
    EXPECT_EQ(w.settingsOpened, 0);
    EXPECT_EQ(w.signIns, 0);
}

TEST(PanelNotices, AFixSignsInAgainWhenItCanElseOpensTheSettingsWhereTheTextPoints) {
    // The first four rows share one text. A renewal signs in when there is both a client and an
    // agreement, and lacking either it opens the settings instead; the source only decides whether
    // the sign-in gets a hint.
    const struct {
        const char* what;
        QString text;
        ErrorSource source;
        bool client;
        bool agreed;
        int signIns;
        std::optional<QString> hint;
        // The tab and the sheet are compared only in rows without a sign-in, so "general" in the
        // first two rows is not checked.
        QString tab;
        std::optional<SetupSheet> sheet;
    } cases[] = {
        {"renewal", kRenew, ErrorSource::google(kMe), true, true, 1, kMe, q("general"), std::nullopt},
        {"renewal from elsewhere", kRenew, ErrorSource{ErrorSource::Kind::googleSignIn}, true, true, 1,
         std::nullopt, q("general"), std::nullopt},
        {"renewal without a client", kRenew, ErrorSource::google(kMe), false, true, 0, std::nullopt,
         q("accounts"), std::nullopt},
        {"renewal without agreement", kRenew, ErrorSource::google(kMe), true, false, 0, std::nullopt,
         q("accounts"), std::nullopt},
        {"Slack", q("Lost connection to Slack."), ErrorSource{ErrorSource::Kind::slack}, true, true, 0,
         std::nullopt, q("accounts"), SetupSheet::slack},
        {"Advanced", q("Brenvix can't keep its index. Check Settings \u2192 Advanced."),
         ErrorSource{ErrorSource::Kind::app}, true, true, 0, std::nullopt, q("advanced"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticesWorld w;
        if (!c.client) sourcesState(*w.model).brenvixClient.reset();
        w.agree(c.agreed);
        // A leftover sheet is planted first, to show that opening the settings replaces it: with
        // Slack's sheet for the Slack row, with none for the others.
        listState(*w.model).setPendingSetup(SetupSheet::google);
        w.fail(c.text, c.source);
        // Checked before the press, because runFix does nothing for a problem without a fix word
        // and the counts below would then fail for a less clear reason.
        ASSERT_FALSE(w.problem().fix().isEmpty());
        w.notices->problem()->runFix();
        w.settle();
        EXPECT_EQ(w.signIns, c.signIns);
        EXPECT_EQ(w.hint, c.hint);
        // A fix does one or the other: one sign-in means no settings window, and no sign-in means
        // exactly one.
        EXPECT_EQ(w.settingsOpened, c.signIns ? 0 : 1);
        if (!c.signIns) {
            EXPECT_EQ(listState(*w.model).settingsTab(), c.tab);
            EXPECT_EQ(listState(*w.model).pendingSetup(), c.sheet);
        }
    }

    // A problem without a fix word has no fix to run.
    NoticesWorld w;
    w.fail(offlineSentence());
    w.notices->problem()->runFix();
    w.settle();
    EXPECT_EQ(w.settingsOpened + w.signIns, 0);
}

// A second press while the sign-in it started runs starts none: the button
// waits, saying why, and takes presses again once that sign-in has ended.
TEST(PanelNotices, TheFixSignsInOnceAtATime) {
    NoticesWorld w;
    test::Gate browser;
    const QString google = q("Google");
    // Takes the place of the world's own sign-in, counting first and then waiting at the gate, so
    // that a sign-in can be held half done. It captures the test's locals by reference, so every
    // run has to end before they do.
    googleBrowserSignInForTesting(*w.model) =
        [&](GoogleAuth&, std::optional<QString>) -> QCoro::Task<GoogleAuth::SignInResult> {
        ++w.signIns;
        test::GateWait wait{&browser};
        co_await wait;
        co_return GoogleAuth::SignInResult(std::unexpected(APIError::of(APIError::Kind::signInDeclined, google)));
    };
    w.fail(kRenew);
    ASSERT_TRUE(w.problem().fixEnabled());
    w.notices->problem()->runFix();
    w.settle();
    // Pressed while the first sign-in still waits at the closed gate.
    w.notices->problem()->runFix();
    w.settle();
    EXPECT_EQ(w.signIns, 1);
    EXPECT_FALSE(w.problem().fixEnabled());
    EXPECT_EQ(w.problem().fixHelp(), list::fixUnderWayHelp());
    EXPECT_EQ(w.settingsOpened, 0);

    browser.release();
    // Puts the renewal back as the current problem, whatever the ended sign-in left, and its
    // settle gives that sign-in passes of the event loop to wind up.
    w.fail(kRenew);
    EXPECT_TRUE(w.problem().fixEnabled());
    // Reset in place, since the sign-in above refers to this very variable. An open gate holds
    // nobody up, so the next sign-in runs to its end.
    browser = test::Gate{};
    browser.open = true;
    w.notices->problem()->runFix();
    w.settle();
    EXPECT_EQ(w.signIns, 2);
}

TEST(PanelNotices, EachAnswerIsGivenOnceWithTheClockMovingBetweenPresses) {
    // In the order of the labels: 0 is Move it, which moves once; 1 is Always, which moves and
    // sets the rule; 2 is Leave it, which does neither.
    const std::vector<std::pair<bool, bool>> clashAnswers{{true, false}, {true, true}, {false, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        NoticesWorld w;
        w.clash(coreState(*w.model).exactNow + 86400);
        w.later(30);
        ASSERT_TRUE(w.notices->holdClash()->shown());
        w.notices->holdClash()->answer(i);
        w.later(30);
        // The question is gone: pressing again answers nothing.
        EXPECT_FALSE(w.notices->holdClash()->shown());
        w.notices->holdClash()->answer(i);
        EXPECT_EQ(w.clashAnswers, (std::vector<std::pair<bool, bool>>{clashAnswers[std::size_t(i)]}));
    }
    for (const bool close : {true, false}) {
        NoticesWorld w;
        w.archivedCard();
        w.later(30);
        w.notices->archived()->answer(close ? 0 : 1);
        w.later(30);
        w.notices->archived()->answer(close ? 0 : 1);
        // An index that belongs to no label, given after the question has gone, must add no answer
        // either.
        w.notices->archived()->answer(7);
        EXPECT_EQ(w.archivedAnswers, std::vector<bool>{close});
    }

    // Through the model: keeping the cards takes the question away.
    NoticesWorld real(false);
    real.archivedCard();
    ASSERT_TRUE(real.notices->archived()->shown());
    real.notices->archived()->answer(1);
    real.settle();
    EXPECT_FALSE(real.notices->archived()->shown());
    EXPECT_EQ(findLoop(*real.model, q("a1"))->status, Loop::Status::open);
}

// Drawn offscreen: each notice's buttons answer through the model, and a
// notice that goes folds its member of the stack away.
TEST(PanelNotices, TheDrawnButtonsAnswerAndANoticeThatGoesFoldsAway) {
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass" : "plain");
        NoticesWorld w;
        w.glass(glass);
        w.fail(kRenew);
        w.clash(coreState(*w.model).exactNow + 86400);
        // The window is handed a bare pointer to the notices, so it is declared after the world
        // and destroyed before it.
        test::QmlWindow drawn(kDrawnNotices, {{q("notices"), QVariant::fromValue(w.notices.get())}});
        ASSERT_TRUE(drawn.window) << drawn.error;
        QQuickWindow* window = drawn.window;
        auto* stack = drawn.item("stack");
        ASSERT_TRUE(stack);
        EXPECT_GT(stack->height(), 40);

        // The visible button whose `property` reads `value`.
        const auto button = [&](const QString& value, const char* property = "text") -> QQuickItem* {
            std::vector<QQuickItem*> next{window->contentItem()};
            while (!next.empty()) {
                QQuickItem* item = next.back();
                next.pop_back();
                if (item->inherits("QQuickAbstractButton") && item->property(property).toString() == value &&
                    item->isVisible())
                    return item;
                for (QQuickItem* child : item->childItems())
                    next.push_back(child);
            }
            return nullptr;
        };
        const auto click = [&](QQuickItem* item) {
            // A failed ASSERT in a lambda leaves only the lambda, so the test goes on to its next
            // check.
            ASSERT_TRUE(item);
            // The click goes to the button's centre in scene coordinates, which are the window's,
            // and so passes through ordinary hit testing instead of calling the button directly.
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            w.settle();
        };
        click(button(q("Always")));
        EXPECT_EQ(w.clashAnswers, (std::vector<std::pair<bool, bool>>{{true, true}}));
        // The answered notice is drawn while its member folds away, but takes
        // no click or key.
        // The stack's members: the keyring's, the clash's, the archive's and
        // the problem's.
        auto* answered = stack->childItems().value(1)->property("item").value<QQuickItem*>();
        ASSERT_TRUE(answered);
        EXPECT_TRUE(answered->isVisible());
        EXPECT_FALSE(answered->isEnabled());

        // While this lives, a link opened by the press goes to the recorder and not to the handler
        // that was in place.
        OpenedLinks links;
        click(button(q("Reconnect")));
        EXPECT_EQ(w.signIns, 1);

        // Gone, the clash's member of the stack folds away (its motion is
        // the panel's own); the problem's stays.
        const auto shown = [&] {
            std::vector<bool> flags;
            for (QQuickItem* member : stack->childItems())
                flags.push_back(member->property("shown").toBool());
            return flags;
        };
        // The sign-in was declined, so the problem it was to fix still stands and its member
        // stays.
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
        click(button(q("Dismiss"), "help"));
        EXPECT_FALSE(w.problem().shown());
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
        // GoogleTest evaluates what is streamed only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(drawn.warnings.isEmpty()) << drawn.warnings.front().toStdString();
    }
}

// A notice and its member are made the first time it comes, not with the
// list (until then each member is one empty loader): the notice then slides
// up from its bottom edge into its member, which grows to it.
TEST(PanelNotices, ANoticeIsMadeWhenItFirstComesAndSlidesUpAsItShows) {
    NoticesWorld w;
    test::QmlWindow drawn(kDrawnNotices, {{q("notices"), QVariant::fromValue(w.notices.get())}});
    ASSERT_TRUE(drawn.window) << drawn.error;
    auto* stack = drawn.item("stack");
    ASSERT_TRUE(stack);
    const auto made = [&](const char* type) {
        int n = 0;
        // The engine names the class of a QML type after the type, then _QMLTYPE_ and a number
        // that is not fixed, hence the match on the start. Including the suffix keeps out types
        // whose names merely begin alike.
        for (QObject* o : drawn.window->findChildren<QObject*>())
            n += QByteArray(o->metaObject()->className()).startsWith(QByteArray(type) + "_QMLTYPE_");
        return n;
    };
    EXPECT_EQ(made("KeyringNotice") + made("HoldClashNotice") + made("ArchivedNotice") + made("ProblemNotice"), 0);
    EXPECT_EQ(stack->height(), 0);
    EXPECT_EQ(stack->findChildren<QQuickItem*>().size(), 4) << "four members, none made";

    w.clash(coreState(*w.model).exactNow + 86400);
    EXPECT_EQ(made("HoldClashNotice"), 1);
    EXPECT_EQ(made("KeyringNotice") + made("ArchivedNotice") + made("ProblemNotice"), 0);
    QQuickItem* place = stack->childItems().value(1);
    ASSERT_TRUE(place);
    // Two levels: the place is the loader that is always in the stack, and its item is the member
    // it makes when the notice first comes.
    auto* member = place->property("item").value<QQuickItem*>();
    ASSERT_TRUE(member);
    for (QQuickItem* other : stack->childItems()) {
        if (other != place) {
            EXPECT_FALSE(other->property("item").value<QQuickItem*>()) << "the other members stay unmade";
        }
    }
    EXPECT_TRUE(member->property("shown").toBool());
    const double full = member->property("contentHeight").toDouble();
    EXPECT_GT(full, 20);
    // Has to be read before the wait below: settle gives the motion almost no time, so the notice
    // is still on its way up.
    EXPECT_GT(member->property("slide").toDouble(), 0) << "it starts under its place";
    // The motion runs on real time and not on the model's fake clock, so later() would not move
    // it. Exact comparison works because a Qt animation finishes on its target value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return member->property("slide").toDouble() == 0 && member->height() == full; },
                                2000));
    EXPECT_TRUE(drawn.warnings.isEmpty()) << drawn.warnings.front().toStdString();
}

} // namespace

} // namespace brx::panel_notices_test
