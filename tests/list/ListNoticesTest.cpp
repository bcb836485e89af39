/*
 * Checks how a recorded problem sentence turns into what the user reads, and which notices and
 * toast line the list shows at a given moment. The first tests feed plain text to the wording
 * functions, then follow network failures from the HTTP client into the same functions, because
 * the notices recognise being offline by the sentence itself. The later tests build a model, bring
 * about the conditions for several notices, move the model's clock and compare the whole ordered
 * result. Times there are offsets from one fixed start, so expiry can be tested to the second
 * without waiting.
 */
#include "list/ListNotices.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/OfflineText.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QNetworkReply>
#include <QTcpServer>
#include <functional>
#include <optional>
#include <string>

#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using list::ListNotice;
using list::ProblemNoticeLook;
using list::SimpleToastLine;
using test::q;
using Kind = ListNotice::Kind;

// An empty optional with its type spelled out, so table rows and expected looks can use it
// wherever a fix, a rest or a version may be absent.
const std::optional<QString> none;
// The symbol follows the fix: rows that offer one expect the filled mark, rows without one the
// plain mark, and being offline has a symbol of its own.
const QString filled = q("exclamationmark.circle.fill");
const QString plain = q("exclamationmark.circle");
const QString wifiSlash = q("wifi.slash");

// Each problem sentence the app records (or one shaped like it) against what
// its notice and its settings row show; the list has no time.
TEST(ListNoticesTest, EachProblemTextGetsItsLineSymbolAndFix) {
    // A text that no more specific rule knows, such as "Something odd happened.", still gets a
    // fix, the general "Settings". Rows without a fix are the ones that pass by themselves, come
    // back later or only need another try, and their line may add what happens next, such as
    // "trying again".
    const struct {
        const char* text;
        std::optional<QString> fix;
        const char* headline;
        const char* line; // the look's line: the headline with a fix, the status line without
        QString symbol;
        // The settings row leaves out "in Settings → Accounts", since its reader is already there.
        // The Granola sentence keeps its advice on calendar access for the same row, although the
        // headline drops it.
        const char* settings;
    } cases[] = {
        {"Google sign-in needs renewing. Reconnect in Settings → Accounts.", q("Reconnect"),
         "Gmail needs you to sign in again", "Gmail needs you to sign in again", filled,
         "Gmail needs you to sign in again"},
        {"Granola sign-in needs renewing. Reconnect in Settings → Accounts and allow calendar access.",
         q("Reconnect"), "Granola needs you to sign in again", "Granola needs you to sign in again", filled,
         "Granola sign-in needs renewing. Reconnect and allow calendar access."},
        {"Lost connection to Slack.", q("Reconnect"), "Slack needs you to connect again",
         "Slack needs you to connect again", filled, "Slack needs you to connect again"},
        {"GitHub didn't accept the token. Connect it again in Settings → Accounts.", q("Reconnect"),
         "GitHub didn't accept the token", "GitHub didn't accept the token", filled,
         "GitHub didn't accept the token. Connect it again."},
        {"The Gmail API is turned off in your Google Cloud project. Turn it on, then reconnect.", q("Turn it on"),
         "The Gmail API is turned off", "The Gmail API is turned off", filled,
         "The Gmail API is turned off in your Google Cloud project. Turn it on, then reconnect."},
        {"The operation couldn’t be completed. (NSURLErrorDomain error -1009.)", none, "You're offline",
         "You're offline", wifiSlash,
         "The operation couldn’t be completed. (NSURLErrorDomain error -1009.)"},
        {"Linear is having trouble. Brenvix will try again shortly.", none, "Linear is having trouble",
         "Linear is having trouble · trying again", plain, "Linear is having trouble. Brenvix will try again shortly."},
        {"Brenvix couldn't read the Google sign-in from the keyring; it may be locked. It will try again.", none,
         "Brenvix couldn't read the Google sign-in from the keyring; it may be locked",
         "Brenvix couldn't read the Google sign-in from the keyring; it may be locked · trying again", plain,
         "Brenvix couldn't read the Google sign-in from the keyring; it may be locked. It will try again."},
        {"Brenvix's server is having trouble. It will try again shortly.", none, "Brenvix's server is having trouble",
         "Can't reach Brenvix right now · trying again", plain,
         "Brenvix's server is having trouble. It will try again shortly."},
        {"Today's AI drafts are used up. Brenvix sorts with simple rules until tomorrow.", none,
         "Today's AI drafts are used up", "AI drafts are used up for today · simple sorting until tomorrow", plain,
         "Today's AI drafts are used up. Brenvix sorts with simple rules until tomorrow."},
        {"extra AI work is used up. It comes back tomorrow.", none, "extra AI work is used up",
         "Extra AI work is used up for today · more tomorrow", plain,
         "extra AI work is used up. It comes back tomorrow."},
        {"Didn't send to Ann. You're offline.", none, "Didn't send to Ann. You're offline",
         "Didn't send to Ann. You're offline", plain, "Didn't send to Ann. You're offline."},
        {"Didn't send to Ann. Try again.", none, "Didn't send to Ann. Try again", "Didn't send to Ann. Try again",
         plain, "Didn't send to Ann. Try again."},
        {"Didn't post in #design. The channel is archived. Try again.", none, "Didn't post in #design. Try again",
         "Didn't post in #design. Try again", plain, "Didn't post in #design. The channel is archived. Try again."},
        // The rest of a failed send is a problem of its own with a fix: the
        // notice takes the rest's fix and headline.
        {"Didn't send to Ann. Google sign-in needs renewing. Reconnect in Settings → Accounts.", q("Reconnect"),
         "Didn't send to Ann. Gmail needs you to sign in again", "Didn't send to Ann. Gmail needs you to sign in again",
         filled, "Didn't send to Ann. Google sign-in needs renewing. Reconnect."},
        {"Something odd happened.", q("Settings"), "Something odd happened", "Something odd happened", filled,
         "Something odd happened."},
        {"Couldn't draft: the model said no", q("Settings"), "Couldn't draft: the model said no",
         "Couldn't draft: the model said no", filled, "Couldn't draft: the model said no"},
    };
    // For a failed send the text is taken apart first. "Didn't send to Ann. Google sign-in needs
    // renewing. ..." keeps its first sentence, and the rest is worded as a problem of its own,
    // giving "Didn't send to Ann. Gmail needs you to sign in again" with the fix "Reconnect". A
    // rest without a fix is handled differently: "The channel is archived." is left out of the
    // headline and stays in the settings row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = q(c.text);
        EXPECT_EQ(list::problemFix(text), c.fix);
        EXPECT_EQ(list::problemHeadline(text), c.headline);
        // Without a time for the list, the offline line ends after "You're offline"; the variant
        // with a time has its own test below.
        EXPECT_EQ(list::problemNoticeLook(text, std::nullopt), (ProblemNoticeLook{q(c.line), c.symbol, c.fix}));
        EXPECT_EQ(list::settingsProblemLine(text), c.settings);
    }
}

TEST(ListNoticesTest, AFailedSendSplitsAfterItsFirstSentence) {
    using list::DidNotSend;
    // The first part keeps its full stop, and the second is empty when nothing but "Try again."
    // follows. From "Didn't post in #design. The channel is archived. Try again." the closing
    // advice is cut and "The channel is archived." remains. No split at all means the text isn't a
    // failed send: the opening words have to stand at the very start and in the same case.
    const struct {
        const char* text;
        std::optional<DidNotSend> split;
    } cases[] = {
        {"Didn't send.", DidNotSend{q("Didn't send."), none}},
        {"Didn't send to Ann. Try again.", DidNotSend{q("Didn't send to Ann."), none}},
        {"Didn't post in #design. The channel is archived. Try again.",
         DidNotSend{q("Didn't post in #design."), q("The channel is archived.")}},
        {"Didn't comment on ENG-4. You're offline.", DidNotSend{q("Didn't comment on ENG-4."), q("You're offline.")}},
        // "Try again." goes only as the whole rest or at its end.
        {"Didn't send to Ann. Try again. Gmail is busy.",
         DidNotSend{q("Didn't send to Ann."), q("Try again. Gmail is busy.")}},
        {"didn't send to Ann. Try again.", std::nullopt},
        {"Sent, but Didn't send the copy. Try again.", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::splitDidNotSend(q(c.text)), c.split) << c.text;
}

TEST(ListNoticesTest, OfflineSaysHowOldTheListIs) {
    // The line shows a clock time, so the locale and the zone are both pinned; on a machine with a
    // 12-hour locale or another zone, 15:05 would read differently. Both are scoped to this test.
    test::ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    test::ScopedTimeZone zone("UTC");
    // Seconds count from the start of 2001 in UTC, so 15 × 3600 + 5 × 60 = 54300 is five past
    // three in the afternoon of that day.
    const Timestamp lastSync{15 * 3600 + 5 * 60}; // 2001-01-01 15:05 UTC
    // Two of the sentences come from the app's own functions and the third is a system error text
    // with its code in brackets; they have to end in the same notice.
    for (const QString& text : {offlineSentence(), connectionLostSentence(),
                                q("The operation couldn’t be completed. (NSURLErrorDomain error -1005.)")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(isOfflineProblem(text));
        EXPECT_EQ(list::problemNoticeLook(text, lastSync),
                  (ProblemNoticeLook{q("You're offline · list as of 15:05"), wifiSlash, none}));
        EXPECT_EQ(list::problemStatusLine(text, std::nullopt), "You're offline");
    }
    // A failed send keeps its own line, with or without a list time.
    EXPECT_EQ(list::problemStatusLine(q("Didn't send to Ann. You're offline."), lastSync),
              "Didn't send to Ann. You're offline");
}

// The network client words Qt's offline failures with the sentences the
// notices know; anything else names the host and is not "offline".
TEST(ListNoticesTest, TheNetworkClientWordsBeingOfflineAsTheNoticesKnowIt) {
    using HK = HttpError::Kind;
    // The host of this address is what the descriptions of the failures that aren't offline have
    // to name.
    const QUrl url(q("https://gmail.googleapis.com/x"));
    // The kind is an input as well as an expected result, because the Qt error alone doesn't
    // settle the wording. RemoteHostClosedError with connectionLost reads as a lost connection and
    // counts as offline, while the same error with cannotConnect names the host and doesn't.
    const struct {
        const char* what;
        QNetworkReply::NetworkError error;
        HK kind;
        QString description;
        bool offline;
    } cases[] = {
        {"no name lookup", QNetworkReply::HostNotFoundError, HK::cannotConnect, offlineSentence(), true},
        {"no network", QNetworkReply::UnknownNetworkError, HK::connectionLost, offlineSentence(), true},
        {"network gone for now", QNetworkReply::TemporaryNetworkFailureError, HK::connectionLost, offlineSentence(),
         true},
        {"network session failed", QNetworkReply::NetworkSessionFailedError, HK::connectionLost, offlineSentence(),
         true},
        {"closed midway", QNetworkReply::RemoteHostClosedError, HK::connectionLost, connectionLostSentence(), true},
        {"closed after a create went", QNetworkReply::ContentReSendError, HK::connectionLost, connectionLostSentence(),
         true},
        {"closed before a create went", QNetworkReply::RemoteHostClosedError, HK::cannotConnect,
         q("Couldn't connect to gmail.googleapis.com."), false},
        {"refused", QNetworkReply::ConnectionRefusedError, HK::cannotConnect,
         q("Couldn't connect to gmail.googleapis.com."), false},
        {"timed out", QNetworkReply::TimeoutError, HK::timedOut, q("The request to gmail.googleapis.com timed out."),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpError e = transportFailure(c.kind, int(c.error), url);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.description, c.description);
        EXPECT_EQ(isOfflineProblem(e.description), c.offline);
        // Being offline offers no fix, since there is nothing to set right in the app. The
        // sentences that name a host do offer one, so the two answers are opposites in these rows.
        EXPECT_EQ(list::problemFix(e.description).has_value(), !c.offline);
    }
    // The table compares against the functions' own results and would still pass if both wordings
    // changed, so the exact words are pinned here.
    EXPECT_EQ(offlineSentence(), "The Internet connection appears to be offline.");
    EXPECT_EQ(connectionLostSentence(), "The network connection was lost.");
}

// The same through real exchanges with a server on this machine that drops
// the connection, and with nothing listening.
TEST(ListNoticesTest, ADroppedConnectionShowsAsOfflineAndARefusalDoesNot) {
    // The client is given the clock, so the clock is declared before it and outlives it.
    test::FakeHttpServer server;
    test::FakeClock clock;
    HttpClient client(clock);
    server.on("GET", "/drop", test::FakeHttpServer::Reply::close());
    server.on("POST", "/drop", test::FakeHttpServer::Reply::close());
    // Both methods run because a dropped request that creates something can surface as a different
    // Qt error than a dropped read; the user should see the same sentence for either.
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        HttpRequest request;
        request.method = method;
        request.url = server.url("/drop");
        // The method is a C string, so one side is made a std::string to compare the characters;
        // comparing two pointers would test addresses instead.
        request.body = method == std::string("POST") ? QByteArray("{}") : QByteArray();
        const HttpResult dropped = test::finish(client.send(request));
        // Stops the test here if the request succeeded, because the lines below read an error that
        // wouldn't exist.
        ASSERT_FALSE(dropped.has_value());
        EXPECT_EQ(dropped.error().kind, HttpError::Kind::connectionLost);
        EXPECT_EQ(dropped.error().description, connectionLostSentence());
        EXPECT_EQ(list::problemNoticeLook(dropped.error().description, std::nullopt),
                  (ProblemNoticeLook{q("You're offline"), wifiSlash, none}));
    }

    // Nothing listens on this port: the machine is online and the server is
    // down, so the notice names the host and offers no offline line.
    HttpRequest nowhere;
    // Just the address is set; the rest of the request keeps its defaults, as the connection is
    // refused before any of it matters.
    nowhere.url = test::unusedLocalUrl();
    const HttpResult refused = test::finish(client.send(nowhere));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().description, "Couldn't connect to 127.0.0.1.");
    EXPECT_FALSE(isOfflineProblem(refused.error().description));
}

// A model with helpers that each bring about the condition for one kind of notice, so a test can
// combine them and compare the full list. The model reference points into the acting member, which
// therefore has to be declared before it.
struct NoticeWorld {
    test::ActingModel acting;
    AppModel& model = *acting.model;

    // The source is the same for every call, so repeated failures in a test come from one account
    // and differ at most in text and time.
    void fail(const QString& text) {
        recordProblem(model, text, ErrorSource{ErrorSource::Kind::google, q("me@acme.com")});
    }
    // The clash shows only while its event is among the held times, so both records carry the id
    // ev1. Changing one of the ids, or emptying the held times, makes the notice disappear.
    void clashingHold() {
        dayState(model).setHeldTimes(
            {HeldTime{q("ev1"), q("Focus"), Timestamp{0}, Timestamp{3600}, q("c1"), false}});
        dayState(model).setHoldClash(MovedHold{q("ev1"), q("me@acme.com"), {}, {}});
    }
    // Sets the conditions the policy notice needs together: the samples off, an agreement given,
    // and given under version 8, which is earlier than the 9 that no longer asks. The tests below
    // undo them one at a time.
    void policyDue() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 8;
        });
    }
    // The card and the archived record share the id a1, which ties the notice to an item that
    // exists in the model.
    void archivedCard() {
        addLoop(model, test::gmailReply(q("a1")));
        sourcesState(model).setArchivedAsking({ArchivedAsk{q("a1"), q("m-a1")}});
    }
    // Moves the clock to an offset from the fixed start, not from the current time, so calls don't
    // add up and a later call may also go back.
    void at(double seconds) { test::setNow(model, Timestamp{test::t0.seconds + seconds}); }
    // The argument is the version on offer; leaving it out means that no update is available.
    std::vector<ListNotice> notices(std::optional<QString> update = std::nullopt) {
        return list::listNotices(model, update);
    }
};

// A problem with a fix starts at the top. Dismissing it silences it for a day, and if it still
// fails after that it returns at the bottom, so what the user has already put aside doesn't push
// the clash and the policy down again.
TEST(ListNoticesTest, NoticesComeInTheirOrderAndADismissedProblemComesBackLower) {
    NoticeWorld w;
    const QString renew = q("Google sign-in needs renewing. Reconnect in Settings → Accounts.");
    w.fail(renew);
    w.clashingHold();
    w.policyDue();
    const std::vector<ListNotice> all = {ListNotice::problem(renew), ListNotice::of(Kind::holdClash),
                                         ListNotice::of(Kind::policy)};
    EXPECT_EQ(w.notices(), all);

    // Dismissed: no problem notice for a day, even when it fails again.
    dismissProblem(w.model);
    // One hour after the dismissal the same text fails again, which is within the day, so the
    // notice stays away.
    w.at(3600);
    w.fail(renew);
    const std::vector<ListNotice> withoutProblem = {ListNotice::of(Kind::holdClash), ListNotice::of(Kind::policy)};
    EXPECT_EQ(w.notices(), withoutProblem);
    // A day on, failing again, it comes below the clash and the policy.
    w.at(86400 + 3600);
    // Clears the old error at 25 hours after the start, so the notice expected next stems from the
    // failure recorded at this moment and not from the one at one hour.
    listState(w.model).setLastError(std::nullopt);
    w.fail(renew);
    const std::vector<ListNotice> dismissedLower = {ListNotice::of(Kind::holdClash), ListNotice::of(Kind::policy),
                                                    ListNotice::problem(renew)};
    EXPECT_EQ(w.notices(), dismissedLower);

    // A clash whose hold is no longer held shows nothing.
    dayState(w.model).setHeldTimes({});
    // The clash record itself is still set; emptying the held times is enough to silence it, and
    // the other two keep their order.
    EXPECT_EQ(w.notices(), (std::vector<ListNotice>{ListNotice::of(Kind::policy), ListNotice::problem(renew)}));
}

TEST(ListNoticesTest, ThePolicyNoticeIsDueOnlyForAnAgreementUnderAnEarlierVersion) {
    const struct {
        // The change is applied on top of a state in which the notice is due, so a row that
        // expects false shows that its one change is enough to withhold it. The last two rows fix
        // the edge of hiding: until one second from now still hides, until exactly now doesn't.
        const char* what;
        std::function<void(Preferences&)> change;
        bool due;
    } cases[] = {
        {"agreed under version 8", [](Preferences&) {}, true},
        {"agreed with no version", [](Preferences& p) { p.dataSharingVersion.reset(); }, true},
        {"agreed under version 9", [](Preferences& p) { p.dataSharingVersion = 9; }, false},
        {"never agreed", [](Preferences& p) { p.dataSharingAgreedAt.reset(); }, false},
        {"the samples on", [](Preferences& p) { p.demoMode = true; }, false},
        {"hidden until later", [](Preferences& p) { p.policyNoticeHiddenUntil = Timestamp{test::t0.seconds + 1}; }, false},
        {"hidden until now", [](Preferences& p) { p.policyNoticeHiddenUntil = test::t0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each row, since the changes would otherwise pile up in the
        // preferences.
        NoticeWorld w;
        w.policyDue();
        coreState(w.model).mutatePrefs(c.change);
        // Compares two truth values: whether the list is exactly the one policy notice, and
        // whether it should be. A second, unexpected notice would therefore fail the rows that are
        // due.
        EXPECT_EQ(w.notices() == std::vector<ListNotice>{ListNotice::of(Kind::policy)}, c.due);
    }
}

TEST(ListNoticesTest, AProblemWithoutAFixPassesLastAndAHiddenUpdateStaysHidden) {
    NoticeWorld w;
    // The offline sentence has no fix, so it becomes a passing notice, and those come after the
    // archived card and the update rather than at the top.
    w.fail(offlineSentence());
    w.archivedCard();
    const ListNotice passing = ListNotice::passing(offlineSentence());
    // Hiding an update applies to the one version that was hidden. With 2.0 hidden, an offer of
    // 2.0 is left out; with 1.9 hidden, the same offer shows again.
    const struct {
        const char* what;
        std::optional<QString> hidden;
        std::optional<QString> offered;
        std::vector<ListNotice> notices;
    } cases[] = {
        {"nothing offered", none, none, {ListNotice::of(Kind::archived), passing}},
        {"offered", none, q("2.0"), {ListNotice::of(Kind::archived), ListNotice::update(q("2.0")), passing}},
        {"that version hidden", q("2.0"), q("2.0"), {ListNotice::of(Kind::archived), passing}},
        {"an older version hidden", q("1.9"), q("2.0"),
         {ListNotice::of(Kind::archived), ListNotice::update(q("2.0")), passing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        listState(w.model).setUpdateNoticeHidden(c.hidden);
        EXPECT_EQ(w.notices(c.offered), c.notices);
    }
    // Fifteen minutes on the problem is no longer current.
    w.at(900);
    // At 900 seconds the passing notice is gone although nobody dismissed it, while the archived
    // card doesn't depend on the time and stays.
    EXPECT_EQ(w.notices(), (std::vector<ListNotice>{ListNotice::of(Kind::archived)}));
}

TEST(ListNoticesTest, TheToastLineNamesTheFirstSendAndEachToastLivesItsTime) {
    NoticeWorld w;
    const Timestamp t0 = test::t0;
    // This item is being sent but has no send time. It is added first and still isn't the one
    // named, so the line has to look for a time and not just for the status.
    Loop noTime = test::gmailReply(q("s0"));
    noTime.status = Loop::Status::sending;
    Loop first = test::gmailReply(q("s1"));
    first.status = Loop::Status::sending;
    first.sendAt = Timestamp{t0.seconds + 8};
    // A copy with the same send time under another id, which makes a tie; the line names s1, the
    // one added earlier.
    Loop second = first;
    second.id = q("s2");
    addLoop(w.model, noTime);
    addLoop(w.model, first);
    addLoop(w.model, second);
    // The toast is set while sends are still pending, so the result below also shows that a send
    // in progress takes the line before a toast.
    coreState(w.model).setToast(Toast::plain(q("Marked done"), t0));
    EXPECT_EQ(list::simpleToastLine(w.model), SimpleToastLine::sending(q("s1")));
    // Puts the three items back to open, as a remaining send would cover the toasts tested next.
    for (const QString& id : {q("s0"), q("s1"), q("s2")})
        changeLoop(w.model, id, [](Loop& l) { l.status = Loop::Status::open; });

    // An offer gives the user something to decide, and such a toast stays 8 seconds instead of 5.
    Toast offering = Toast::plain(q("Stopped waiting"), t0);
    offering.offer = ToastOffer::fewerFrom(q("ann@acme.com"), q("Ann"));
    const struct {
        const char* what;
        Toast toast;
        // A toast is still up just before its lifetime ends and gone at exactly that second: 4.99
        // shows, 5 doesn't.
        double lastUp; // seconds after t0
        double gone;
    } cases[] = {
        {"plain", Toast::plain(q("Marked done"), t0), 4.99, 5},
        {"with an offer", offering, 7.99, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second toast is stored when the clock already stands at 5 seconds, yet it is gone at
        // 8, so the lifetime runs from the toast's own time and not from the moment it was set.
        coreState(w.model).setToast(c.toast);
        w.at(c.lastUp);
        EXPECT_EQ(list::simpleToastLine(w.model), SimpleToastLine::done(c.toast));
        w.at(c.gone);
        EXPECT_EQ(list::simpleToastLine(w.model), std::nullopt);
    }
}

TEST(ListNoticesTest, AHoverHoldsALiveToastButDoesNotBringBackAnExpiredOne) {
    NoticeWorld w;
    const Timestamp t0 = test::t0;
    // A plain toast lives 5 seconds. Entered at 4 it was still up, so leaving at 6 starts it anew
    // from 6 although it would have gone at 5. Entered at 5.5 it had already gone, so it gets no
    // new start.
    const struct {
        const char* what;
        double entered, left; // seconds after t0
        std::optional<Timestamp> shownFrom;
    } cases[] = {
        {"entered while up, left after it would have gone", 4, 6, Timestamp{t0.seconds + 6}},
        {"entered after it had gone", 5.5, 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes back to the start, because the row before left the clock at almost 11 seconds.
        w.at(0);
        coreState(w.model).setToast(Toast::plain(q("Marked done"), t0));
        // The clock has to stand at the moment of leaving before the restart, since the new start
        // expected below is that time, while the moment of entering is passed as an argument.
        w.at(c.left);
        list::restartToastIfAlive(w.model, Timestamp{t0.seconds + c.entered}, false);
        // An expired toast is still stored in the model and merely not shown, so it has to be
        // there in both rows before its start time is read.
        ASSERT_TRUE(coreState(w.model).toast());
        EXPECT_EQ(coreState(w.model).toast()->shownFrom, c.shownFrom);
        // A held toast stays a full lifetime after the pointer left.
        w.at(c.left + 4.9);
        EXPECT_EQ(list::simpleToastLine(w.model).has_value(), c.shownFrom.has_value());
    }
}

} // namespace
} // namespace brx
