// The one-second tick: meeting reminders, the pending-invite notice, due
// bookings, held sends, phone captures and the per-second turns it gives,
// and the open items of a meeting that a reminder names.

#include "model/records/CalendarDayNumber.h"
#include "model/records/SlotStartText.h"
#include "foundation/Keychain.h"
#include "agents/AgentStartsTick.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "ui/Notifier.h"
#include "shell/Tasks.h"
#include "day/MeetingItems.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

Loop deckCard(const QString& id, Loop::Kind kind = Loop::Kind::reply,
              Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(id, kind);
    l.status = status;
    l.title = QStringLiteral("Send the deck");
    l.counterpart = QStringLiteral("Ann Lee");
    return l;
}

Loop cardFor(const QString& id, const QString& email, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = deckCard(id, kind);
    l.counterpartEmail = email;
    return l;
}

// A half-hour "Design review" under `id`.
Meeting designReview(const QString& id, Timestamp start, const TextList& emails = {}) {
    Meeting m = test::halfHourMeeting(QStringLiteral("Design review"), start, emails);
    m.id = id;
    return m;
}

// A model on a fake clock whose notifier, sends, bookings and captures are
// recorded instead of going out.
struct Ticking {
    test::ModelWorld world;
    AppModel model{world.env()};
    std::vector<Notifier::Notification> posted;
    TextList sent;
    std::vector<std::tuple<QString, DateInterval, std::optional<Meeting>>> booked;
    int captures = 0;
    int agentStartPasses = 0;

    Ticking() {
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        model.core().savingStopped = true;
        model.list().notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        model.tickHandOffs.performSend = [this](AppModel&, QString id) -> QCoro::Task<> {
            sent.push_back(id);
            co_return;
        };
        model.tickHandOffs.completeBooking = [this](AppModel&, QString c, DateInterval slot,
                                                    std::optional<Meeting> moving) -> QCoro::Task<> {
            booked.emplace_back(c, slot, moving);
            co_return;
        };
        model.tickHandOffs.takePhoneCaptures = [this](AppModel&) -> QCoro::Task<> {
            ++captures;
            co_return;
        };
        model.tickHandOffs.takeAgentStarts = [this](AppModel&) -> QCoro::Task<> {
            ++agentStartPasses;
            co_return;
        };
        shell::tick(model);
    }
    Timestamp now() const { return world.clock.now(); }
    // Moves the clock `seconds` ahead, one tick per second.
    void run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            world.clock.advance(1);
            shell::tick(model);
        }
    }
    const Loop* find(const QString& id) const { return model.findLoop(id); }
};

// ---------------------------------------------------------------- reminders

TEST(TickTest, AMeetingIsRemindedFromAMinuteBeforeItsStartUntilJustUnderTwoMinutesAfter) {
    struct Case {
        double startsIn;
        bool reminded;
        const char* title;
    };
    const Case cases[] = {
        {61, false, ""}, {60, true, "Design review in 1 min"}, {0.5, true, "Design review in 1 min"},
        {0, true, "Design review now"}, {-119, true, "Design review now"}, {-120, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startsIn);
        Ticking t;
        Meeting m = designReview(QStringLiteral("m1"), t.now() + c.startsIn,
                            {QStringLiteral("ann@x.com"), QStringLiteral("bo@x.com")});
        m.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
        t.model.core().setMeetings({m});
        t.model.core().setLoops({cardFor(QStringLiteral("r1"), QStringLiteral("ANN@x.com"))});
        shell::tick(t.model);
        ASSERT_EQ(t.posted.size(), c.reminded ? 1u : 0u);
        EXPECT_EQ(t.model.day().notified.contains(QStringLiteral("meeting:m1")), c.reminded);
        if (!c.reminded)
            continue;
        const Notifier::Notification& n = t.posted.front();
        EXPECT_EQ(n.identifier, "meeting:m1");
        EXPECT_EQ(n.title, QString::fromLatin1(c.title));
        EXPECT_EQ(n.body, "Design review. You owe Ann: Send the deck");
        EXPECT_EQ(n.weight, Notifier::Weight::needsYou);
        EXPECT_EQ(n.kind, NotifierKind::meetings);
        EXPECT_EQ(n.link, m.joinURL);
    }
}

TEST(TickTest, EachMeetingIdIsRemindedOnceAndSampleMeetingsNever) {
    Ticking t;
    t.model.core().setMeetings({designReview(QStringLiteral("m1"), t.now() + 30),
                                designReview(QStringLiteral("m1"), t.now() + 50),
                                designReview(QStringLiteral("demo-1"), t.now() + 30)});
    t.run(200);
    ASSERT_EQ(t.posted.size(), 1u);
    EXPECT_EQ(t.posted.front().identifier, "meeting:m1");
    EXPECT_FALSE(t.posted.front().link);

    // A tentative meeting is reminded too.
    Meeting tentative = designReview(QStringLiteral("m2"), t.now() + 10);
    tentative.isTentative = true;
    t.model.core().mutateMeetings([&](std::vector<Meeting>& all) { all.push_back(tentative); });
    shell::tick(t.model);
    EXPECT_EQ(t.posted.size(), 2u);
}

TEST(TickTest, AMutedReminderCountsAsDoneForTheRestOfTheRun) {
    Ticking t;
    t.model.list().notifier->muted = [&] { return mutedNotificationKinds(t.model); };
    t.model.core().mutatePrefs([](Preferences& p) { p.mutedNotifications = {QStringLiteral("meetings")}; });
    t.model.core().setMeetings({designReview(QStringLiteral("m1"), t.now() + 30)});
    shell::tick(t.model);
    EXPECT_TRUE(t.posted.empty());
    EXPECT_TRUE(t.model.day().notified.contains(QStringLiteral("meeting:m1")));

    t.model.core().mutatePrefs([](Preferences& p) { p.mutedNotifications = {}; });
    t.run(30);
    EXPECT_TRUE(t.posted.empty());
}

TEST(TickTest, InAMeetingOnlyAgentAndMeetingNotificationsAskLoudly) {
    Notifier notifier;
    std::vector<Notifier::Notification> out;
    notifier.deliver = [&](const Notifier::Notification& n) { out.push_back(n); };
    notifier.inMeeting = [] { return true; };
    notifier.post("meeting:a", {}, "t", "b", Notifier::Weight::again, std::nullopt, std::nullopt);
    notifier.post("agent:b", {}, "t", "b", Notifier::Weight::needsYou, std::nullopt, std::nullopt);
    notifier.post("gmail:c", {}, "t", "b", Notifier::Weight::needsYou, NotifierKind::theyWrote, std::nullopt);
    notifier.post("meeting:d", {}, "t", "b", Notifier::Weight::news, std::nullopt, std::nullopt);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].weight, Notifier::Weight::needsYou);
    EXPECT_EQ(out[1].weight, Notifier::Weight::needsYou);
    EXPECT_EQ(out[2].weight, Notifier::Weight::news);
    EXPECT_EQ(out[3].weight, Notifier::Weight::news) << "news stays news";
}

TEST(TickTest, TheReminderNamesRemindersFirstThenWhatTheUserOwesThenWhatTheyWaitOn) {
    const auto item = [](const QString& title, Loop::Kind kind, const QString& who) {
        Loop l = deckCard(title, kind);
        l.title = title;
        l.counterpart = who;
        return l;
    };
    const Loop reminder1 = item("Ask about the budget", Loop::Kind::reminder, "Ann Lee");
    const Loop reminder2 = item("Bring the badge", Loop::Kind::reminder, "Ann Lee");
    const Loop owed1 = item("Send the deck", Loop::Kind::reply, "Bo Chen (Acme)");
    const Loop owed2 = item("Review the plan", Loop::Kind::promise, "Ann Lee");
    const Loop waiting = item("The contract", Loop::Kind::followUp, "Cy Diaz");
    struct Case {
        std::vector<Loop> open;
        const char* body;
    };
    const Case cases[] = {
        {{}, "Design review"},
        {{owed1, reminder1, reminder2}, "Design review. Remember: ask about the budget (and 1 more)"},
        {{waiting, owed1, owed2}, "Design review. You owe Bo: Send the deck (and 1 more)"},
        {{waiting}, "Design review. Waiting on Cy: The contract"},
        // An item is named by its shown title, without the reply prefixes.
        {{item("Re: Send the deck", Loop::Kind::reply, "Bo Chen")},
         "Design review. You owe Bo: Send the deck"},
    };
    const Meeting group = designReview("m", Timestamp{0}, {"ann@x.com", "bo@x.com"});
    for (const Case& c : cases) {
        const Notifier::Text text = Notifier::meetingHeadsUp(group, c.open, 60);
        EXPECT_EQ(text.title, "Design review in 1 min");
        EXPECT_EQ(text.body, QString::fromUtf8(c.body));
    }
    Meeting oneOnOne = designReview("m", Timestamp{0}, {"ann.lee@x.com"});
    EXPECT_EQ(Notifier::meetingHeadsUp(oneOnOne, {}, -5).title, "Ann now") << "named from the address";
    oneOnOne.attendees.front().name = QStringLiteral("Bo Chen");
    EXPECT_EQ(Notifier::meetingHeadsUp(oneOnOne, {}, 0).title, "Bo now");
}

TEST(TickTest, AMeetingsOpenItemsAreThoseNotDoneWithItsPeopleByAddress) {
    test::ModelWorld world;
    AppModel model(world.env());
    model.core().exactNow = world.clock.now();
    const Timestamp tomorrow = model.core().exactNow + 86400;

    Loop snoozed = cardFor("snoozed", "ann@x.com");
    snoozed.snoozedUntil = tomorrow;
    Loop promised = cardFor("promised", "ann@x.com", Loop::Kind::followUp);
    promised.snoozedUntil = tomorrow;
    promised.promise = PromiseRef{};
    Loop promisedMail = promised;
    promisedMail.id = "promised-mail";
    promisedMail.gmail = test::fullLoop(1).gmail;
    Loop done = cardFor("done", "ann@x.com");
    done.status = Loop::Status::done;
    Loop sending = cardFor("sending", "BO@X.COM");
    sending.status = Loop::Status::sending;
    Loop byName = deckCard("by-name");
    byName.counterpart = "Ann";
    Loop snoozeOver = cardFor("snooze-over", "ann@x.com");
    snoozeOver.snoozedUntil = model.core().exactNow;
    model.core().setLoops({cardFor("other", "cy@x.com"), snoozed, promised, promisedMail, done, sending,
                           byName, snoozeOver, cardFor("upper", "Ann@X.com")});

    Meeting m = designReview("m", model.core().exactNow, {"ann@x.com", "Bo@x.com"});
    m.attendees.push_back(Meeting::Attendee{QStringLiteral("Ann"), QString(), std::nullopt, false});
    TextList ids;
    for (const Loop& l : shell::openLoopsForMeeting(model, m))
        ids.push_back(l.id);
    EXPECT_EQ(ids, (TextList{"promised", "sending", "snooze-over", "upper"}));
    EXPECT_TRUE(shell::openLoopsForMeeting(model, designReview("empty", model.core().exactNow)).empty());
}

// ---------------------------------------------------------------- bookings

TEST(TickTest, TheFirstWaitingInviteShowsItsNoticeAndComesBackAfterAnotherNotice) {
    Ticking t;
    const DateInterval slot{t.now() + 86400, 1800};
    t.model.core().setLoops({deckCard("a"), deckCard("b")});
    t.model.day().setBookingAt({{"a", PendingBooking{t.now() + 60, slot, std::nullopt, true}},
                                {"b", PendingBooking{t.now() + 60, slot, std::nullopt, true}},
                                {"0-not-waiting", PendingBooking{t.now() + 60, slot, std::nullopt, false}}});
    shell::tick(t.model);
    ASSERT_TRUE(t.model.core().toast());
    EXPECT_EQ(t.model.core().toast()->text, "Inviting Ann to " + slotStartText(slot));
    EXPECT_EQ(t.model.core().toast()->offer, ToastOffer::cancelInvite("a"));
    EXPECT_EQ(t.model.core().toast()->at, t.now());
    const QString first = t.model.core().toast()->id;
    t.run(3);
    EXPECT_EQ(t.model.core().toast()->id, first) << "the same notice is not made again";

    t.model.core().setToast(Toast::plain("Done", t.now()));
    t.run(1);
    EXPECT_EQ(t.model.core().toast()->offer, ToastOffer::cancelInvite("a"));
    EXPECT_NE(t.model.core().toast()->id, first);

    // Without its card there is no notice.
    t.model.core().setLoops({deckCard("b")});
    t.model.core().setToast(std::nullopt);
    t.run(1);
    EXPECT_FALSE(t.model.core().toast());
}

TEST(TickTest, DueBookingsAreCarriedOutOnceAndWaitWhileTheirReplyIsBeingSent) {
    Ticking t;
    const DateInterval slot{t.now() + 86400, 1800};
    const Meeting moved = designReview("moved", t.now() + 3600);
    Loop sending = deckCard("sending", Loop::Kind::reply, Loop::Status::sending);
    t.model.core().setLoops({deckCard("open"), sending});
    t.model.day().setBookingAt({{"open", PendingBooking{t.now() + 5, slot, moved, false}},
                                {"sending", PendingBooking{t.now() + 5, slot, std::nullopt, true}},
                                {"gone", PendingBooking{t.now() + 5, slot, std::nullopt, false}},
                                {"later", PendingBooking{t.now() + 100, slot, std::nullopt, false}}});
    t.run(4);
    EXPECT_TRUE(t.booked.empty());
    t.run(1);
    ASSERT_EQ(t.booked.size(), 2u) << "a booking whose card is gone is still carried out";
    EXPECT_EQ(std::get<0>(t.booked[0]), "gone");
    EXPECT_EQ(std::get<0>(t.booked[1]), "open");
    EXPECT_EQ(std::get<1>(t.booked[1]), slot);
    EXPECT_EQ(std::get<2>(t.booked[1]), moved);
    EXPECT_EQ(t.model.day().bookingAt().size(), 2u);

    t.run(30);
    EXPECT_EQ(t.booked.size(), 2u) << "the reply has not gone yet";
    t.model.changeLoop("sending", [](Loop& l) { l.status = Loop::Status::done; });
    t.run(1);
    ASSERT_EQ(t.booked.size(), 3u);
    EXPECT_EQ(std::get<0>(t.booked[2]), "sending");
    t.run(100);
    EXPECT_EQ(t.booked.size(), 4u);
    EXPECT_TRUE(t.model.day().bookingAt().empty());
}

// ---------------------------------------------------------------- sends

TEST(TickTest, AHeldReplyIsSentOnceWhenItsUndoWindowEnds) {
    Ticking t;
    Loop noTime = deckCard("no-time", Loop::Kind::reply, Loop::Status::sending);
    Loop openWithTime = deckCard("open-with-time");
    openWithTime.sendAt = t.now();
    t.model.core().setLoops({deckCard("held"), noTime, openWithTime});
    list::startSendCountdown(t.model, "held");
    t.run(7);
    EXPECT_TRUE(t.sent.empty());
    t.run(1);
    EXPECT_EQ(t.sent, TextList{"held"});
    EXPECT_FALSE(t.find("held")->sendAt);
    EXPECT_TRUE(t.find("held")->sendStartedAt);
    EXPECT_EQ(t.find("held")->status, Loop::Status::sending);
    t.run(60);
    EXPECT_EQ(t.sent, TextList{"held"}) << "a card in sending without a send time is never sent by the tick";
}

// ---------------------------------------------------------------- per-second turns

TEST(TickTest, PhoneCapturesAreAskedForEveryMinuteOnlyWhileTheSettingIsOn) {
    Ticking t;
    t.run(120);
    EXPECT_EQ(t.captures, 0);
    EXPECT_FALSE(t.model.day().capturesTakenAt);

    t.model.core().mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
    t.run(1);
    EXPECT_EQ(t.captures, 1) << "never asked counts as long ago";
    EXPECT_EQ(t.model.day().capturesTakenAt, t.now());
    t.run(59);
    EXPECT_EQ(t.captures, 1);
    t.run(1);
    EXPECT_EQ(t.captures, 2);
    t.run(120);
    EXPECT_EQ(t.captures, 4);
}

// A wall clock that can be set back.
class SettableClock final : public Clock {
  public:
    Timestamp wall{800000000};
    Timestamp now() const override { return wall; }
    double continuousNow() const override { return 0; }
    void callAfter(double, QObject*, std::function<void()>) override {}
};

TEST(TickTest, SettingTheClockBackMovesTheShownTimeAtOnceAndStallsNoWork) {
    SettableClock clock;
    AppModel::Env env;
    env.clock = &clock;
    AppModel model(env);
    int captures = 0;
    model.tickHandOffs.takePhoneCaptures = [&](AppModel&) -> QCoro::Task<> {
        ++captures;
        co_return;
    };
    model.core().mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
    shell::tick(model);
    clock.wall = clock.wall + 10;
    shell::tick(model);
    EXPECT_EQ(model.core().shownNow(), Timestamp{800000000}) << "within the minute the shown time stays";
    EXPECT_EQ(captures, 1);

    clock.wall = clock.wall - 3600;
    shell::tick(model);
    EXPECT_EQ(model.core().shownNow(), clock.wall);
    EXPECT_EQ(model.core().exactNow, clock.wall);
    EXPECT_EQ(captures, 2) << "an ask dated after now does not hold the next one back for an hour";
}

TEST(TickTest, OtherAreasGetTheirTurnsAtTheirOwnRhythm) {
    Ticking t;
    // Phone answers: expired questions go; answers are taken every 2 s while
    // a question was relayed.
    t.model.agents().phoneAsks = {{"old", PhoneAskState{t.now() + 1, true}},
                                  {"new", PhoneAskState{t.now() + 600, false}}};
    t.run(1);
    EXPECT_EQ(t.model.agents().phoneAsks.size(), 1u);
    EXPECT_FALSE(t.model.agents().phoneAnswersTakenAt) << "nothing relayed";
    t.model.agents().phoneAsks["new"].relayed = true;
    t.run(1);
    const std::optional<Timestamp> first = t.model.agents().phoneAnswersTakenAt;
    EXPECT_EQ(first, t.now());
    t.run(1);
    EXPECT_EQ(t.model.agents().phoneAnswersTakenAt, first);
    t.run(1);
    EXPECT_EQ(t.model.agents().phoneAnswersTakenAt, t.now());

    // Agent starts: only with a service session and its renewal, every 60 s.
    t.run(5);
    EXPECT_FALSE(t.model.agents().agentStartsAskedAt);
    t.model.sources().setSecrets(
        {{QString(Keychain::brenvixSession), "s"},
         {QString(Keychain::brenvixRenewal),
          R"({"refreshToken":"r","expiresAt":900000000,"accountID":"a","signInEmails":[]})"}});
    ASSERT_TRUE(service::mayTakeAgentStarts(t.model));
    t.run(1);
    const std::optional<Timestamp> asked = t.model.agents().agentStartsAskedAt;
    EXPECT_EQ(asked, t.now());
    t.run(59);
    EXPECT_EQ(t.model.agents().agentStartsAskedAt, asked);
    t.run(1);
    EXPECT_EQ(t.model.agents().agentStartsAskedAt, t.now());
    EXPECT_EQ(t.agentStartPasses, 2);

    // A paused Slack catch-up is retried once its time has come, only while
    // this Mac holds a live connection.
    t.model.sources().slackCatchUpRetryAt = t.now() + 2;
    t.run(5);
    EXPECT_TRUE(t.model.sources().slackCatchUpRetryAt) << "not holding Slack";
    t.model.sources().slackHolding = true;
    t.model.sources().setSlackStatus("Connected");
    t.model.sources().slackCatchUpRetryAt = t.now() + 2;
    t.run(1);
    EXPECT_TRUE(t.model.sources().slackCatchUpRetryAt);
    t.run(1);
    EXPECT_FALSE(t.model.sources().slackCatchUpRetryAt);
}

TEST(TickTest, AnAllClearEndOfTheWorkDayIsRecordedOnce) {
    Ticking t;
    t.model.sources().setSecrets({{"github_token", "t"}});
    const qint64 today = Calendar::current().dayNumber(t.now());
    std::vector<qint64> sixty;
    for (qint64 d = today - 60; d < today; ++d)
        sixty.push_back(d);
    t.model.day().setBrenvixDays(sixty);
    // Wound down by the override for today, with nothing on the list.
    t.model.day().setShutdownOverrideDay(today);
    t.model.day().setShutdownOverride(true);
    t.model.core().setLoops({deckCard("open")});
    t.run(1);
    EXPECT_EQ(t.model.day().brenvixDays(), sixty) << "something still needs the user";
    t.model.core().setLoops({});
    t.run(2);
    std::vector<qint64> expected(sixty.begin() + 1, sixty.end());
    expected.push_back(today);
    EXPECT_EQ(t.model.day().brenvixDays(), expected) << "the last 60 days are kept";

    t.model.day().setBrenvixDays({});
    t.model.core().mutatePrefs([](Preferences& p) { p.demoMode = true; });
    t.run(1);
    EXPECT_TRUE(t.model.day().brenvixDays().empty()) << "sample days are not recorded";
}

// ---------------------------------------------------------------- a whole day

TEST(TickTest, ADayOfTicksRemindsSendsAndBooksEachOnce) {
    Ticking t;
    test::quietTaskBeats(t.model);
    t.model.core().setMeetings({designReview("noon", t.now() + 43200)});
    t.model.core().setLoops({deckCard("reply")});
    list::startSendCountdown(t.model, "reply");
    t.model.day().setBookingAt(
        {{"reply", PendingBooking{t.now() + 600, DateInterval{t.now() + 7200, 1800}, {}, true}}});
    shell::startTasks(t.model);
    for (int i = 0; i < 86400; ++i)
        t.world.clock.advance(1);
    shell::stopTasks(t.model);
    EXPECT_EQ(t.posted.size(), 1u);
    EXPECT_EQ(t.sent, TextList{"reply"});
    EXPECT_EQ(t.booked.size(), 0u) << "the booking waits while its reply is being sent";
    t.model.changeLoop("reply", [](Loop& l) { l.status = Loop::Status::done; });
    shell::tick(t.model);
    EXPECT_EQ(t.booked.size(), 1u);
}

} // namespace
} // namespace brx
