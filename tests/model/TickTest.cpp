// The one-second tick: meeting reminders, the pending-invite notice, due
// bookings, held sends, phone captures and the per-second turns it gives,
// and the open items of a meeting that a reminder names.

#include "agents/AgentStartsTick.h"
#include "day/MeetingItems.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLife.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "shell/Tasks.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

// The title and the name given here are what the tests expect to read in reminders and invite
// notices. The card has no address, so it cannot match a meeting's people; cardFor adds one for
// that.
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
    // The order of these members matters: the model is built from the world's environment and must
    // be destroyed before it, and the reference needs the owner to exist.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    TextList sent;
    std::vector<std::tuple<QString, DateInterval, std::optional<Meeting>>> booked;
    int captures = 0;
    int agentStartPasses = 0;

    // The hand-offs capture this object, so a Ticking must stay where it was built and not be
    // copied or moved.
    Ticking() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(model).savingStopped = true;
        // Replaces only the last step. The notifier's own decisions, such as muting, still run
        // before a notification gets here.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        // Only notes the id and leaves the card alone. A sent card therefore stays in sending
        // until a test marks it done, which several tests below rely on.
        tickHandOffs(model).performSend = [this](AppModel&, QString id) -> QCoro::Task<> {
            sent.push_back(id);
            co_return;
        };
        tickHandOffs(model).completeBooking = [this](AppModel&, QString c, DateInterval slot,
                                                     std::optional<Meeting> moving) -> QCoro::Task<> {
            booked.emplace_back(c, slot, moving);
            co_return;
        };
        tickHandOffs(model).takePhoneCaptures = [this](AppModel&) -> QCoro::Task<> {
            ++captures;
            co_return;
        };
        tickHandOffs(model).takeAgentStarts = [this](AppModel&) -> QCoro::Task<> {
            ++agentStartPasses;
            co_return;
        };
        // A first tick with empty lists sets the model's time from the fake clock before a test
        // adds its data.
        shell::tick(model);
    }
    Timestamp now() const { return world.clock.now(); }
    // Moves the clock `seconds` ahead, one tick per second.
    void run(int seconds) {
        // Ticking after each single second lets a test see the exact second at which something
        // happens; one large jump would hide it.
        for (int i = 0; i < seconds; ++i) {
            world.clock.advance(1);
            shell::tick(model);
        }
    }
    const Loop* find(const QString& id) const { return findLoop(model, id); }
};

// ---------------------------------------------------------------- reminders

TEST(TickTest, AMeetingIsRemindedFromAMinuteBeforeItsStartUntilJustUnderTwoMinutesAfter) {
    // startsIn counts seconds from now to the start, so a negative value is a meeting already
    // under way. The title is left empty where no reminder is due.
    struct Case {
        double startsIn;
        bool reminded;
        const char* title;
    };
    // The rows sit on both edges of the window: 60 seconds before is in and 61 is out, 119 after
    // is in and 120 is out. The wording changes at the start itself, so half a second before still
    // says "in 1 min".
    const Case cases[] = {
        {61, false, ""}, {60, true, "Design review in 1 min"}, {0.5, true, "Design review in 1 min"},
        {0, true, "Design review now"}, {-119, true, "Design review now"}, {-120, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startsIn);
        // Each row gets a new model, because the memory of reminded ids would otherwise silence
        // later rows that use the same meeting id.
        Ticking t;
        // Two people are invited so that the title names the meeting; with one attendee it would
        // name the person.
        Meeting m = designReview(QStringLiteral("m1"), t.now() + c.startsIn,
                            {QStringLiteral("ann@x.com"), QStringLiteral("bo@x.com")});
        m.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
        coreState(t.model).setMeetings({m});
        // The card's address differs from the attendee's only in case and must still match, which
        // puts the owed item into the body.
        coreState(t.model).setLoops({cardFor(QStringLiteral("r1"), QStringLiteral("ANN@x.com"))});
        shell::tick(t.model);
        // An ASSERT, because the first notification is read below.
        ASSERT_EQ(t.posted.size(), c.reminded ? 1u : 0u);
        EXPECT_EQ(dayState(t.model).notified.contains(QStringLiteral("meeting:m1")), c.reminded);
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
    // Both entries with id m1 come into the window, so only the shared id keeps the second one
    // silent. The third is held back by its sample id.
    coreState(t.model).setMeetings({designReview(QStringLiteral("m1"), t.now() + 30),
                                    designReview(QStringLiteral("m1"), t.now() + 50),
                                    designReview(QStringLiteral("demo-1"), t.now() + 30)});
    // Long enough to pass the end of each window: the later meeting starts at 50 and could be
    // reminded until just before 170.
    t.run(200);
    ASSERT_EQ(t.posted.size(), 1u);
    EXPECT_EQ(t.posted.front().identifier, "meeting:m1");
    EXPECT_FALSE(t.posted.front().link);

    // A tentative meeting is reminded too.
    Meeting tentative = designReview(QStringLiteral("m2"), t.now() + 10);
    tentative.isTentative = true;
    // The first meeting stays in the list, so a total of two also shows that it is not reminded
    // again.
    coreState(t.model).mutateMeetings([&](std::vector<Meeting>& all) { all.push_back(tentative); });
    shell::tick(t.model);
    EXPECT_EQ(t.posted.size(), 2u);
}

TEST(TickTest, AMutedReminderCountsAsDoneForTheRestOfTheRun) {
    Ticking t;
    // The muted kinds are asked for at the time of posting, so the change of settings further down
    // takes effect without setting this up again.
    listState(t.model).notifier->muted = [&] { return mutedNotificationKinds(t.model); };
    coreState(t.model).mutatePrefs(
        [](Preferences& p) { p.mutedNotifications = {QStringLiteral("meetings")}; });
    coreState(t.model).setMeetings({designReview(QStringLiteral("m1"), t.now() + 30)});
    shell::tick(t.model);
    EXPECT_TRUE(t.posted.empty());
    // The id is noted although nothing was delivered. This is what keeps the reminder from turning
    // up late once the kind is unmuted.
    EXPECT_TRUE(dayState(t.model).notified.contains(QStringLiteral("meeting:m1")));

    coreState(t.model).mutatePrefs([](Preferences& p) { p.mutedNotifications = {}; });
    // After 30 seconds the meeting is just starting and still inside its reminder window, so the
    // silence comes from the noted id and not from the time.
    t.run(30);
    EXPECT_TRUE(t.posted.empty());
}

TEST(TickTest, InAMeetingOnlyAgentAndMeetingNotificationsAskLoudly) {
    Notifier notifier;
    std::vector<Notifier::Notification> out;
    notifier.deliver = [&](const Notifier::Notification& n) { out.push_back(n); };
    notifier.inMeeting = [] { return true; };
    // These posts carry no kind, so the start of the identifier has to tell meeting and agent
    // notifications from the rest. During a meeting "again" is raised to needsYou for them, while
    // a mail that asks for needsYou is lowered to news.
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
    // The title also serves as the id, which keeps the cards of one case distinct.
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
    // The kinds are ranked whatever the order of the list, and only the leading kind is counted.
    // In the second row a reply comes first, yet the reminder is named, and "1 more" means the
    // other reminder, not the reply. A reminder's title starts in lower case after "Remember", and
    // a name is cut to its first word, so "Bo Chen (Acme)" gives "Bo".
    const Case cases[] = {
        {{}, "Design review"},
        {{owed1, reminder1, reminder2}, "Design review. Remember: ask about the budget (and 1 more)"},
        {{waiting, owed1, owed2}, "Design review. You owe Bo: Send the deck (and 1 more)"},
        {{waiting}, "Design review. Waiting on Cy: The contract"},
        // An item is named by its shown title, without the reply prefixes.
        {{item("Re: Send the deck", Loop::Kind::reply, "Bo Chen")},
         "Design review. You owe Bo: Send the deck"},
    };
    // The start time plays no part here, since the seconds until the start are passed in as their
    // own argument.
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
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    // No tick runs in this test, so the model's time is set by hand; the snooze times are judged
    // against it.
    coreState(model).exactNow = world.clock.now();
    const Timestamp tomorrow = coreState(model).exactNow + 86400;

    Loop snoozed = cardFor("snoozed", "ann@x.com");
    snoozed.snoozedUntil = tomorrow;
    // A snoozed follow-up that carries a promise still counts as open for the meeting, while the
    // same card with a mail attached is left out, like an ordinary snoozed card.
    Loop promised = cardFor("promised", "ann@x.com", Loop::Kind::followUp);
    promised.snoozedUntil = tomorrow;
    promised.promise = PromiseRef{};
    Loop promisedMail = promised;
    promisedMail.id = "promised-mail";
    promisedMail.gmail = test::fullLoop(1).gmail;
    Loop done = cardFor("done", "ann@x.com");
    done.status = Loop::Status::done;
    // Sending is not done yet, so this card is still listed.
    Loop sending = cardFor("sending", "BO@X.COM");
    sending.status = Loop::Status::sending;
    // This card has the name of an attendee but no address, and a name alone is no match.
    Loop byName = deckCard("by-name");
    byName.counterpart = "Ann";
    Loop snoozeOver = cardFor("snooze-over", "ann@x.com");
    // A snooze that ends exactly now is already over.
    snoozeOver.snoozedUntil = coreState(model).exactNow;
    coreState(model).setLoops({cardFor("other", "cy@x.com"), snoozed, promised, promisedMail, done, sending,
                               byName, snoozeOver, cardFor("upper", "Ann@X.com")});

    Meeting m = designReview("m", coreState(model).exactNow, {"ann@x.com", "Bo@x.com"});
    // An attendee without an address must not pair up with the card that has none either.
    m.attendees.push_back(Meeting::Attendee{QStringLiteral("Ann"), QString(), std::nullopt, false});
    TextList ids;
    for (const Loop& l : shell::openLoopsForMeeting(model, m))
        ids.push_back(l.id);
    // The result keeps the order in which the cards were given to the model.
    EXPECT_EQ(ids, (TextList{"promised", "sending", "snooze-over", "upper"}));
    EXPECT_TRUE(shell::openLoopsForMeeting(model, designReview("empty", coreState(model).exactNow)).empty());
}

// ---------------------------------------------------------------- bookings

TEST(TickTest, TheFirstWaitingInviteShowsItsNoticeAndComesBackAfterAnotherNotice) {
    Ticking t;
    const DateInterval slot{t.now() + 86400, 1800};
    coreState(t.model).setLoops({deckCard("a"), deckCard("b")});
    // The last value of a booking says whether it waits with a notice that can be cancelled. The
    // third id sorts before the others, so it is passed over because of this flag and not because
    // of its place.
    dayState(t.model).setBookingAt(
        {{"a", PendingBooking{t.now() + 60, slot, std::nullopt, true}},
         {"b", PendingBooking{t.now() + 60, slot, std::nullopt, true}},
         {"0-not-waiting", PendingBooking{t.now() + 60, slot, std::nullopt, false}}});
    shell::tick(t.model);
    ASSERT_TRUE(coreState(t.model).toast());
    EXPECT_EQ(coreState(t.model).toast()->text, "Inviting Ann to " + slotStartText(slot));
    EXPECT_EQ(coreState(t.model).toast()->offer, ToastOffer::cancelInvite("a"));
    EXPECT_EQ(coreState(t.model).toast()->at, t.now());
    const QString first = coreState(t.model).toast()->id;
    // The notice must keep its id from tick to tick, or it would count as a new one each second.
    t.run(3);
    EXPECT_EQ(coreState(t.model).toast()->id, first) << "the same notice is not made again";

    // Another notice takes the place of the invite's. The next tick finds the invite still waiting
    // and shows it again, as a new notice with a new id.
    coreState(t.model).setToast(Toast::plain("Done", t.now()));
    t.run(1);
    EXPECT_EQ(coreState(t.model).toast()->offer, ToastOffer::cancelInvite("a"));
    EXPECT_NE(coreState(t.model).toast()->id, first);

    // Without its card there is no notice.
    coreState(t.model).setLoops({deckCard("b")});
    coreState(t.model).setToast(std::nullopt);
    // The booking under "a" is still the first one waiting and now has no card. The tick does not
    // move on to "b", although "b" has both a card and a waiting booking, so no notice appears.
    t.run(1);
    EXPECT_FALSE(coreState(t.model).toast());
}

TEST(TickTest, DueBookingsAreCarriedOutOnceAndWaitWhileTheirReplyIsBeingSent) {
    Ticking t;
    const DateInterval slot{t.now() + 86400, 1800};
    // A meeting to be moved, which must reach the hand-off together with its booking.
    const Meeting moved = designReview("moved", t.now() + 3600);
    Loop sending = deckCard("sending", Loop::Kind::reply, Loop::Status::sending);
    coreState(t.model).setLoops({deckCard("open"), sending});
    // Three of these are due after five seconds and one after a hundred. Of the three, only the
    // booking whose reply is still in sending has to wait.
    dayState(t.model).setBookingAt({{"open", PendingBooking{t.now() + 5, slot, moved, false}},
                                    {"sending", PendingBooking{t.now() + 5, slot, std::nullopt, true}},
                                    {"gone", PendingBooking{t.now() + 5, slot, std::nullopt, false}},
                                    {"later", PendingBooking{t.now() + 100, slot, std::nullopt, false}}});
    t.run(4);
    EXPECT_TRUE(t.booked.empty());
    t.run(1);
    ASSERT_EQ(t.booked.size(), 2u) << "a booking whose card is gone is still carried out";
    // Bookings due in the same second are carried out in the order of their ids, not in the order
    // they were entered.
    EXPECT_EQ(std::get<0>(t.booked[0]), "gone");
    EXPECT_EQ(std::get<0>(t.booked[1]), "open");
    EXPECT_EQ(std::get<1>(t.booked[1]), slot);
    EXPECT_EQ(std::get<2>(t.booked[1]), moved);
    // What was handed over is removed from the pending bookings, which is why it cannot run twice;
    // "sending" and "later" are left.
    EXPECT_EQ(dayState(t.model).bookingAt().size(), 2u);

    t.run(30);
    EXPECT_EQ(t.booked.size(), 2u) << "the reply has not gone yet";
    // The due time passed long ago, so the booking goes with the very next tick once the reply is
    // done.
    changeLoop(t.model, "sending", [](Loop& l) { l.status = Loop::Status::done; });
    t.run(1);
    ASSERT_EQ(t.booked.size(), 3u);
    EXPECT_EQ(std::get<0>(t.booked[2]), "sending");
    // Brings the clock to 136 seconds, past the 100 of "later", which is carried out although it
    // has no card either.
    t.run(100);
    EXPECT_EQ(t.booked.size(), 4u);
    EXPECT_TRUE(dayState(t.model).bookingAt().empty());
}

// ---------------------------------------------------------------- sends

TEST(TickTest, AHeldReplyIsSentOnceWhenItsUndoWindowEnds) {
    Ticking t;
    // Two cards that each meet half of the condition: one is in sending without a send time, the
    // other has a due time but is open. The tick must leave both alone.
    Loop noTime = deckCard("no-time", Loop::Kind::reply, Loop::Status::sending);
    Loop openWithTime = deckCard("open-with-time");
    openWithTime.sendAt = t.now();
    coreState(t.model).setLoops({deckCard("held"), noTime, openWithTime});
    // Called after the cards are set, because it starts the countdown on the card with this id in
    // the model.
    list::startSendCountdown(t.model, "held");
    // The window is eight seconds long: nothing goes in the first seven ticks, and the eighth
    // sends.
    t.run(7);
    EXPECT_TRUE(t.sent.empty());
    t.run(1);
    EXPECT_EQ(t.sent, TextList{"held"});
    // The send time is cleared and the start of the send is noted, so the next tick finds nothing
    // due even while the card stays in sending.
    EXPECT_FALSE(t.find("held")->sendAt);
    EXPECT_TRUE(t.find("held")->sendStartedAt);
    EXPECT_EQ(t.find("held")->status, Loop::Status::sending);
    t.run(60);
    EXPECT_EQ(t.sent, TextList{"held"}) << "a card in sending without a send time is never sent by the tick";
}

// ---------------------------------------------------------------- per-second turns

TEST(TickTest, PhoneCapturesAreAskedForEveryMinuteOnlyWhileTheSettingIsOn) {
    Ticking t;
    // Two minutes with the setting off must neither ask nor note a time; a noted time would delay
    // the first ask after it is turned on.
    t.run(120);
    EXPECT_EQ(t.captures, 0);
    EXPECT_FALSE(dayState(t.model).capturesTakenAt);

    coreState(t.model).mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
    t.run(1);
    EXPECT_EQ(t.captures, 1) << "never asked counts as long ago";
    EXPECT_EQ(dayState(t.model).capturesTakenAt, t.now());
    // The minute is counted from the last ask: 59 seconds are too few and the 60th asks again.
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
    // Continuous time stands still and callAfter drops its callback. Nothing in the test that uses
    // this clock waits on it; the ticks are called by hand.
    double continuousNow() const override { return 0; }
    void callAfter(double, QObject*, std::function<void()>) override {}
};

TEST(TickTest, SettingTheClockBackMovesTheShownTimeAtOnceAndStallsNoWork) {
    SettableClock clock;
    AppModelEnv env;
    env.clock = &clock;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    int captures = 0;
    tickHandOffs(model).takePhoneCaptures = [&](AppModel&) -> QCoro::Task<> {
        ++captures;
        co_return;
    };
    coreState(model).mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
    shell::tick(model);
    // 800000000 is 20 seconds past a whole minute, so ten more stay within that minute and the
    // shown time does not move.
    clock.wall = clock.wall + 10;
    shell::tick(model);
    EXPECT_EQ(coreState(model).shownNow(), Timestamp{800000000}) << "within the minute the shown time stays";
    EXPECT_EQ(captures, 1);

    // The last ask now lies 3590 seconds in the future. A plain test of whether a minute has
    // passed since then would stay false for about an hour, so a time ahead of now must count as
    // due.
    clock.wall = clock.wall - 3600;
    shell::tick(model);
    EXPECT_EQ(coreState(model).shownNow(), clock.wall);
    EXPECT_EQ(coreState(model).exactNow, clock.wall);
    EXPECT_EQ(captures, 2) << "an ask dated after now does not hold the next one back for an hour";
}

TEST(TickTest, OtherAreasGetTheirTurnsAtTheirOwnRhythm) {
    Ticking t;
    // Phone answers: questions whose time has passed go; answers are taken every 2 s while
    // a question was relayed.
    agentsState(t.model).phoneAsks = {{"old", PhoneAskState{t.now() + 0.5, true}},
                                      {"new", PhoneAskState{t.now() + 600, false}}};
    t.run(1);
    EXPECT_EQ(agentsState(t.model).phoneAsks.size(), 1u);
    EXPECT_FALSE(agentsState(t.model).phoneAnswersTakenAt) << "nothing relayed";
    agentsState(t.model).phoneAsks["new"].relayed = true;
    // With a relayed question and no earlier take, the first one comes at once. The tick a second
    // later is too early, and the one after that is due.
    t.run(1);
    const std::optional<Timestamp> first = agentsState(t.model).phoneAnswersTakenAt;
    EXPECT_EQ(first, t.now());
    t.run(1);
    EXPECT_EQ(agentsState(t.model).phoneAnswersTakenAt, first);
    t.run(1);
    EXPECT_EQ(agentsState(t.model).phoneAnswersTakenAt, t.now());

    // Agent starts: only with a service session and its renewal, every 60 s.
    t.run(5);
    EXPECT_FALSE(agentsState(t.model).agentStartsAskedAt);
    // Both the session and its renewal record are given, as the agent starts need the two
    // together.
    sourcesState(t.model).setSecrets(
        {{QString(Keychain::brenvixSession), "s"},
         {QString(Keychain::brenvixRenewal),
          R"({"refreshToken":"r","expiresAt":900000000,"accountID":"a","signInEmails":[]})"}});
    // Stops here if the secrets were not accepted, so that the counts below speak only about the
    // rhythm.
    ASSERT_TRUE(service::mayTakeAgentStarts(t.model));
    t.run(1);
    const std::optional<Timestamp> asked = agentsState(t.model).agentStartsAskedAt;
    EXPECT_EQ(asked, t.now());
    t.run(59);
    EXPECT_EQ(agentsState(t.model).agentStartsAskedAt, asked);
    t.run(1);
    EXPECT_EQ(agentsState(t.model).agentStartsAskedAt, t.now());
    EXPECT_EQ(t.agentStartPasses, 2);

    // A paused Slack catch-up is retried once its time has come, only while
    // this computer holds a live connection.
    sourcesState(t.model).slackCatchUpRetryAt = t.now() + 2;
    // The retry time passes during this run and must stay set, because the connection is not held
    // here.
    t.run(5);
    EXPECT_TRUE(sourcesState(t.model).slackCatchUpRetryAt) << "not holding Slack";
    // Both conditions are met from here on: the hold and the connected status. The retry time is
    // then set anew, so that the seconds can be counted.
    sourcesState(t.model).slackHolding = true;
    sourcesState(t.model).setSlackStatus("Connected");
    sourcesState(t.model).slackCatchUpRetryAt = t.now() + 2;
    t.run(1);
    EXPECT_TRUE(sourcesState(t.model).slackCatchUpRetryAt);
    // The second tick reaches the retry time, and clearing it is the sign that the retry was taken
    // up.
    t.run(1);
    EXPECT_FALSE(sourcesState(t.model).slackCatchUpRetryAt);
}

TEST(TickTest, AnAllClearEndOfTheWorkDayIsRecordedOnce) {
    Ticking t;
    sourcesState(t.model).setSecrets({{"github_token", "t"}});
    const qint64 today = Calendar::current().dayNumber(t.now());
    // Filled to the limit with the 60 days before today, so that recording today has to push one
    // out.
    std::vector<qint64> sixty;
    for (qint64 d = today - 60; d < today; ++d)
        sixty.push_back(d);
    dayState(t.model).setBrenvixDays(sixty);
    // Wound down by the override for today, with nothing on the list.
    dayState(t.model).setShutdownOverrideDay(today);
    dayState(t.model).setShutdownOverride(true);
    coreState(t.model).setLoops({deckCard("open")});
    t.run(1);
    EXPECT_EQ(dayState(t.model).brenvixDays(), sixty) << "something still needs the user";
    coreState(t.model).setLoops({});
    // Two ticks, so that a day recorded on both would show up twice.
    t.run(2);
    // The oldest day goes and today is added at the end, which leaves 60 again.
    std::vector<qint64> expected(sixty.begin() + 1, sixty.end());
    expected.push_back(today);
    EXPECT_EQ(dayState(t.model).brenvixDays(), expected) << "the last 60 days are kept";

    // The day is still wound down and the list still empty, so the sample mode alone accounts for
    // nothing being recorded.
    dayState(t.model).setBrenvixDays({});
    coreState(t.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    t.run(1);
    EXPECT_TRUE(dayState(t.model).brenvixDays().empty()) << "sample days are not recorded";
}

// ---------------------------------------------------------------- a whole day

TEST(TickTest, ADayOfTicksRemindsSendsAndBooksEachOnce) {
    Ticking t;
    // Set before the tasks start, so that their other work stays quiet; the tick itself has to
    // remain the real one, since each count below comes from it.
    test::quietTaskBeats(t.model);
    coreState(t.model).setMeetings({designReview("noon", t.now() + 43200)});
    coreState(t.model).setLoops({deckCard("reply")});
    list::startSendCountdown(t.model, "reply");
    // The booking falls due after ten minutes but belongs to the reply being sent, so it waits for
    // the rest of the day.
    dayState(t.model).setBookingAt(
        {{"reply", PendingBooking{t.now() + 600, DateInterval{t.now() + 7200, 1800}, {}, true}}});
    shell::startTasks(t.model);
    // One advance per second gives the tick task 86400 turns, enough to show any reminder or send
    // that repeats.
    for (int i = 0; i < 86400; ++i)
        t.world.clock.advance(1);
    // With the tasks stopped, the single tick called below is the only thing that can carry out
    // the booking.
    shell::stopTasks(t.model);
    EXPECT_EQ(t.posted.size(), 1u);
    EXPECT_EQ(t.sent, TextList{"reply"});
    EXPECT_EQ(t.booked.size(), 0u) << "the booking waits while its reply is being sent";
    changeLoop(t.model, "reply", [](Loop& l) { l.status = Loop::Status::done; });
    shell::tick(t.model);
    EXPECT_EQ(t.booked.size(), 1u);
}

} // namespace
} // namespace brx
