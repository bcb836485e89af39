// What needs the user and in which order: the open list, the per-kind lists,
// the ordered list with its front and back, the card owed to the next
// meeting, the kept list, the shown list, the day's closed items and the
// minutes of an item.

#include "model/records/NeedsYou.h"
#include "day/CardOwed.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/NeedsYouScores.h"
#include "model/OwnedModel.h"
#include "model/Pill.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ClosedItem.h"
#include "model/records/FirstThing.h"
#include "model/records/LeftOut.h"
#include "model/records/Meeting.h"
#include "model/records/PrepItems.h"
#include "model/records/Relationship.h"
#include "model/records/TeamInbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace brx {
namespace {

using K = Loop::Kind;
using S = Loop::Source;

using test::kWednesday;
using test::local;

// Defaults put a card among the replies that need the user: a mail reply of middling rank,
// received two hours before the fixture's ten o'clock. A test then changes just the values it is
// about. Cards made here share one receive time, so where a test expects an order it comes from
// rank, kind or source unless receivedAt is set again.
Loop card(const QString& id, K kind = K::reply, double rank = 0.5, S source = S::gmail) {
    Loop l = test::loop(id, kind, source);
    l.rank = rank;
    l.receivedAt = local(kWednesday, 8, 0);
    return l;
}

// A half-hour meeting with `attendees` guests.
Meeting guestMeeting(const QString& id, Timestamp start, int attendees = 2) {
    // Addresses are numbered from zero, so six attendees are guest0 to guest5. Tests that owe a
    // card to a guest depend on this: guest5 is present with six or seven attendees and absent
    // with fewer.
    TextList guests;
    for (int i = 0; i < attendees; ++i)
        guests.push_back(QStringLiteral("guest%1@client.example").arg(i));
    return test::halfHourMeeting(id, start, guests);
}

using test::ids;

// Holds one model whose clock stands at Wednesday ten o'clock. Each test gets a new instance, so
// cards, kept lists and weights do not carry over from one test to the next.
class NeedsYou : public ::testing::Test {
  protected:
    void SetUp() override { test::setNow(model, local(kWednesday, 10, 0)); }
    // The first thing is stored with the day number of the exact clock at the moment of the call.
    // Set the clock before calling this; a later move to another day leaves the stored day number
    // as it was.
    void makeFirstThing(const QString& id) {
        dayState(model).setFirstThing(FirstThing{Calendar::current().dayNumber(coreState(model).exactNow), id,
                                                 std::nullopt, std::nullopt});
    }

    // The order of these members matters. The world must exist before the model is built from its
    // env, and since members are destroyed in reverse, the model goes away while the world is
    // still there.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(NeedsYou, OpenListFollowsStatusSnoozeAndReminderMoment) {
    // The times below sit right at the edge: a snooze that ends exactly now is over and the card
    // is open, while one second more keeps it away. A card being sent still counts as open; a done
    // one does not.
    const Timestamp now = coreState(model).exactNow;
    Loop snoozedToNow = card("snoozed-to-now");
    snoozedToNow.snoozedUntil = now;
    Loop snoozedLonger = card("snoozed-longer");
    snoozedLonger.snoozedUntil = now + 1;
    Loop sending = card("sending");
    sending.status = Loop::Status::sending;
    Loop done = card("done");
    done.status = Loop::Status::done;
    // Three stages of a reminder: no reference at all, a reference without cameAt, and one that
    // came a minute ago. Only the last is open, so a reminder needs both the reference and a
    // moment that has passed.
    Loop bareReminder = card("reminder-without-ref", K::reminder);
    Loop waitingReminder = card("reminder-not-come", K::reminder);
    waitingReminder.reminder = ReminderRef{};
    Loop cameReminder = card("reminder-came", K::reminder);
    cameReminder.reminder = ReminderRef{};
    cameReminder.reminder->cameAt = now - 60;
    coreState(model).setLoops(
        {snoozedToNow, snoozedLonger, sending, done, bareReminder, waitingReminder, cameReminder});

    const std::vector<QString> open = {"snoozed-to-now", "sending", "reminder-came"};
    EXPECT_EQ(ids(activeLoops(model)), open);
    EXPECT_EQ(ids(list::remindersNeedingYou(model)), std::vector<QString>{"reminder-came"});
    // The cards share a rank, so their order is not what this test is about. Sorting by id leaves
    // a pure check of which cards are in the list.
    std::vector<QString> needed = ids(needsYou(model));
    std::sort(needed.begin(), needed.end());
    EXPECT_EQ(needed, (std::vector<QString>{"reminder-came", "sending", "snoozed-to-now"}));
}

TEST_F(NeedsYou, PerKindListsFilterAndOrder) {
    // This has the highest rank of the replies, so it would lead them if the team inbox did not
    // take it out. Its address also serves as the title of the team inbox.
    Loop team = card("team-reply", K::reply, 0.9);
    team.gmail = GmailRef{};
    team.gmail->teamInbox = QStringLiteral("support@firm.example");
    // The three agent cards have equal rank and differ in kind and time. The expected order is
    // 9:00, 7:00, 9:30: newest first among the question and the approval, then the waiting card,
    // although it is the newest of all.
    Loop agentAsk = card("agent-old", K::question, 0.1, S::claudeCode);
    agentAsk.receivedAt = local(kWednesday, 7, 0);
    Loop agentNew = card("agent-new", K::approval, 0.1, S::codex);
    agentNew.receivedAt = local(kWednesday, 9, 0);
    Loop agentWait = card("agent-wait", K::waiting, 0.1, S::cursor);
    agentWait.receivedAt = local(kWednesday, 9, 30);
    const Meeting soon = guestMeeting("standup", coreState(model).exactNow + 300);
    coreState(model).setMeetings({soon});
    // Both prep cards are of kinds that have lists of their own, a handoff and an agent question.
    // With the meeting five minutes off they are expected among its prep items and missing from
    // those other lists and from the needs-you list.
    Loop prep = card("prep-handoff", K::handoff);
    prep.prepFor = PrepRef{"standup", "standup", soon.start};
    Loop agentPrep = card("agent-prep", K::question, 0.1, S::claudeCode);
    agentPrep.prepFor = PrepRef{"standup", "standup", soon.start};
    coreState(model).setLoops(
        {card("low", K::reply, 0.2), team, card("high", K::reply, 0.8), card("tie", K::reply, 0.2),
         card("review", K::review, 0.4), card("handoff", K::handoff, 0.3, S::claudeCode), prep, agentAsk,
         agentNew, agentWait, agentPrep, card("gmail-approval", K::approval), card("follow", K::followUp)});

    EXPECT_EQ(ids(list::repliesNeedingYou(model)), (std::vector<QString>{"high", "low", "tie"}));
    EXPECT_EQ(ids(triage::teamInboxCards(model)), std::vector<QString>{"team-reply"});
    EXPECT_EQ(triage::teamInboxTitle(model), "support@firm.example");
    // The handoff comes from an agent source yet is expected here and not among the agent cards.
    // In the full list it therefore stands by its rank, 0.3, between the review at 0.4 and the
    // replies at 0.2.
    EXPECT_EQ(ids(list::handoffsNeedingYou(model)), std::vector<QString>{"handoff"});
    EXPECT_EQ(ids(list::agentCardsNeedingYou(model)),
              (std::vector<QString>{"agent-new", "agent-old", "agent-wait"}));
    EXPECT_EQ(ids(sending::prepItems(model, "standup")),
              (std::vector<QString>{"prep-handoff", "agent-prep"}));
    // Approvals and questions not from agents, follow-ups and team mail stay
    // off the needs-you list; agent cards lead it.
    EXPECT_EQ(ids(needsYou(model)), (std::vector<QString>{"agent-new", "agent-old", "agent-wait", "high",
                                                          "review", "handoff", "low", "tie"}));
}

TEST_F(NeedsYou, AnAgentCardOfAnyKindIsListedOnce) {
    // The first card is both a review and from an agent, so it could enter the list by two ways.
    // Comparing the whole list, not just its front, is what would show a second entry.
    coreState(model).setLoops(
        {card("agent-review", K::review, 0.9, S::claudeCode), card("mail", K::reply, 0.5)});
    EXPECT_EQ(ids(needsYou(model)), (std::vector<QString>{"agent-review", "mail"}));
}

// Eleven cards split into the front (what leads the morning, recaps of
// meetings ended earlier today, the first thing) and the back; ten do not.
TEST_F(NeedsYou, PastTenCardsWhatLeadsStandsBeforeTheRest) {
    // The ranks keep the special cards below the plain replies of 0.9 to 0.6. In pure score order
    // they stand behind those replies, so any card found ahead of them later was moved by the
    // split.
    Loop agent = card("agent", K::question, 0.0, S::claudeCode);
    Loop due = card("due-today", K::reply, 0.15);
    due.askedBy = local(kWednesday, 17, 0);
    Loop recapToday = card("recap-today", K::recap, 0.1);
    recapToday.recap = RecapRef{};
    recapToday.recap->meetingEnd = local(kWednesday, 9, 0);
    // Two recaps that must not count as ended earlier today: this meeting ends at eleven, an hour
    // after the clock, and the next one ended yesterday. Both stay in the back once the list is
    // split.
    Loop recapLater = card("recap-later", K::recap, 0.09);
    recapLater.recap = RecapRef{};
    recapLater.recap->meetingEnd = local(kWednesday, 11, 0);
    Loop recapYesterday = card("recap-yesterday", K::recap, 0.08);
    recapYesterday.recap = RecapRef{};
    recapYesterday.recap->meetingEnd = local(kWednesday.addDays(-1), 15, 0);
    Loop first = card("first", K::promise, 0.01);
    std::vector<Loop> loops = {agent, due, recapToday, recapLater, recapYesterday, first};
    for (int i = 0; i < 4; ++i)
        loops.push_back(card(QStringLiteral("r%1").arg(i), K::reply, 0.9 - i * 0.1));
    coreState(model).setLoops(loops);
    makeFirstThing("first");
    // The first thing gets the largest double as its score, so its rank of 0.01 no longer matters
    // and no other card can score higher. That is why it follows the agent card directly even
    // before the split.
    EXPECT_EQ(list::leadScore(model, *findLoop(model, "first")), std::numeric_limits<double>::max());

    // Ten: agents, then score order only.
    EXPECT_EQ(ids(needsYou(model)),
              (std::vector<QString>{"agent", "first", "r0", "r1", "r2", "r3", "due-today", "recap-today",
                                    "recap-later", "recap-yesterday"}));
    // No meetings are set, so no card is owed to one and the two lists must agree.
    EXPECT_EQ(ids(needsYouInOrder(model)), ids(needsYou(model)));

    // This is the eleventh card and it brings the split. The due reply at 0.15 and the recap at
    // 0.1 now pass r0 at 0.9, while r4 takes its place by rank in the back, after r3 at 0.6.
    addLoop(model, card("r4", K::reply, 0.5));
    EXPECT_EQ(ids(needsYou(model)),
              (std::vector<QString>{"agent", "first", "due-today", "recap-today", "r0", "r1", "r2", "r3",
                                    "r4", "recap-later", "recap-yesterday"}));
}

// While the next meeting today is more than 15 minutes away and nothing is on,
// the first reply owed to one of its (at most six) people moves up to just
// after the agent cards and the first thing.
TEST_F(NeedsYou, CardOwedToTheNextMeetingMovesUp) {
    // One row per condition of the move. The first row meets them all and each later row breaks a
    // single one, so a failure points to the condition that changed.
    struct Case {
        const char* what;
        double startsIn;
        int attendees;
        bool meetingOnNow;
        double owedRank;
        bool moves;
    };
    const std::vector<QString> moved = {"agent", "first", "owed", "a", "b"};
    const std::vector<QString> unmoved = {"agent", "first", "a", "b", "owed"};
    // Times are in seconds. 960 is sixteen minutes and lets the card move; 900 is exactly fifteen
    // and does not, so the limit itself is outside. Six people are still allowed, seven are not.
    const std::vector<Case> cases = {
        {"16 minutes away, six people", 960, 6, false, 0.1, true},
        {"seven people", 960, 7, false, 0.1, false},
        {"15 minutes away", 900, 6, false, 0.1, false},
        {"a meeting under way", 960, 6, true, 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Meeting> meetings;
        // Started twenty minutes ago and half an hour long, so it has ten minutes left and is
        // still on at the test's clock.
        if (c.meetingOnNow) meetings.push_back(guestMeeting("on-now", coreState(model).exactNow - 1200));
        meetings.push_back(guestMeeting("next", coreState(model).exactNow + c.startsIn, c.attendees));
        coreState(model).setMeetings(meetings);
        // At 0.1 the card ranks below a and b and stands last unless it is moved, which makes the
        // move visible.
        Loop owed = card("owed", K::reply, c.owedRank);
        // This is the sixth guest, so the whole guest list has to be searched. The capitals differ
        // from the meeting's address to show that the match ignores case.
        owed.counterpartEmail = QStringLiteral("Guest5@Client.Example");
        coreState(model).setLoops({card("agent", K::approval, 0.0, S::claudeCode),
                                   card("first", K::reply, 0.0), card("a", K::reply, 0.9),
                                   card("b", K::reply, 0.8), owed});
        makeFirstThing("first");
        EXPECT_EQ(ids(needsYou(model)), c.moves ? moved : unmoved);
        // This function gives the order before the move, so it stays the same in every row,
        // including the one where needsYou moves the card.
        EXPECT_EQ(ids(needsYouInOrder(model)), unmoved);
    }

    // A card owed to the meeting that already stands at its place stays.
    coreState(model).setMeetings({guestMeeting("next", coreState(model).exactNow + 960, 6)});
    // At 0.95 the card passes a at 0.9 and reaches the place after the first thing by rank alone.
    // Both lists then agree, and the card must not be moved again or appear twice.
    changeLoop(model, "owed", [](Loop& l) { l.rank = 0.95; });
    EXPECT_EQ(ids(needsYou(model)), moved);
    EXPECT_EQ(ids(needsYouInOrder(model)), moved);
}

TEST_F(NeedsYou, CardOwedToAMeetingIsAReplyOrPromiseOrWithFollowUpsAFollowUp) {
    // The meeting is passed straight to the function and not set on the model, so the answer
    // depends on this guest list alone. Six guests is the most that still gives a card.
    Meeting m = guestMeeting("m", coreState(model).exactNow + 3600, 6);
    const auto owedTo = [](const QString& id, K kind, const char* address) {
        Loop l = card(id, kind);
        l.counterpartEmail = QString::fromLatin1(address);
        return l;
    };
    coreState(model).setLoops({owedTo("review", K::review, "guest1@client.example"),
                               owedTo("stranger", K::reply, "someone@else.example"),
                               owedTo("follow", K::followUp, "GUEST2@client.example")});
    // Without follow-ups nothing fits: the review is to a guest but of the wrong kind, the
    // stranger is a reply to someone not invited, and the follow-up is not allowed. With the flag
    // set the follow-up is found.
    EXPECT_FALSE(day::cardOwedToMeeting(model, m, false));
    ASSERT_TRUE(day::cardOwedToMeeting(model, m, true));
    EXPECT_EQ(day::cardOwedToMeeting(model, m, true)->id, "follow");

    // Follow-ups are still allowed here, yet the promise is returned, so a follow-up is the
    // fallback when no reply or promise is owed.
    addLoop(model, owedTo("promise", K::promise, "Guest3@Client.example"));
    EXPECT_EQ(day::cardOwedToMeeting(model, m, true)->id, "promise");
    // A given list is searched instead of the needs-you list.
    EXPECT_EQ(day::cardOwedToMeeting(model, m, false,
                                     std::vector<Loop>{owedTo("given", K::reply, "guest0@client.example")})
                  ->id,
              "given");
    // An attendee without an address still counts towards the size. The seventh entry ends the
    // search for a card, although the promise to guest3 is still there.
    m.attendees.push_back(Meeting::Attendee{});
    EXPECT_FALSE(day::cardOwedToMeeting(model, m, true));
}

TEST_F(NeedsYou, KeptListIsDroppedOnlyWhenWhatItReadChanges) {
    coreState(model).setLoops({card("a")});
    (void)needsYou(model);
    // The kept list is filled by asking for it, so the call above is needed before there is
    // anything to drop.
    ASSERT_TRUE(coreState(model).keptNeedsYou.hasValue());

    coreState(model).exactNow = coreState(model).exactNow + 30; // the exact clock alone changes nothing
    coreState(model).setPill(Pill{"x", "y", true});
    EXPECT_TRUE(coreState(model).keptNeedsYou.hasValue());

    // Each entry changes one value the list is made from, through its setter. The shown time
    // really changes here, since the exact clock was moved thirty seconds ahead above.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the loops", [&] { addLoop(model, card("b")); }},
        {"the shown time", [&] { coreState(model).setShownNow(coreState(model).exactNow); }},
        {"the meetings",
         [&] { coreState(model).setMeetings({guestMeeting("m", coreState(model).exactNow + 7200)}); }},
        {"the first thing", [&] { makeFirstThing("a"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)needsYou(model);
        // The list is asked for again before each change so that it is kept once more. A higher
        // generation afterwards shows that this change dropped it, not an earlier one.
        const qint64 generation = coreState(model).keptNeedsYou.generation();
        change();
        EXPECT_GT(coreState(model).keptNeedsYou.generation(), generation);
    }
}

// The order counted after changes, from the weights kept between counts,
// against a count of the same state by a model that keeps none: random
// batches of changed, added and removed cards, and changes of the priority
// people, the relationships, the clock and the first thing.
TEST_F(NeedsYou, KeptWeightsGiveTheOrderOfAFreshCount) {
    // The second model has a world of its own, so nothing it counts or keeps can touch the model
    // under test.
    test::ModelWorld freshWorld;
    OwnedModel freshOwned{freshWorld.env()};
    AppModel& fresh = *freshOwned;
    // The seed is fixed, so a failing round comes back when the same build is run again. Adding,
    // removing or reordering a pick changes all the rounds after it.
    std::mt19937 random(113);
    // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Chosen for the edges of matching people: an address with capitals, two people at one domain,
    // which can itself be a priority entry, and a name made of blanks.
    const std::vector<std::pair<QString, QString>> people = {
        {"Ana Ribeiro", "ana@partner.example"}, {"Bo Chen", "Bo@Chen.example"},   {"Cy Park", "cy@acme.example"},
        {"Di Ross", "di@acme.example"},        {"Ed Moss", "ed@other.example"}, {"  ", "blank@name.example"}};
    const std::vector<K> kinds = {K::reply,   K::reply,  K::review,   K::promise, K::promise,
                                  K::handoff, K::recap,  K::reminder, K::followUp};
    const std::vector<S> sources = {S::gmail, S::gmail, S::slack, S::claudeCode};
    // Card times and clock moves are counted from this fixed moment, so they stay in the same
    // range however often the clock has been changed.
    const Timestamp start = coreState(model).exactNow;
    int made = 0;
    const auto randomCard = [&] {
        // There are just six possible ranks, 0.1 to 0.6, so among 120 cards many are equal and the
        // order of ties is tested too.
        Loop l = card(QStringLiteral("c%1").arg(made++), kinds[std::size_t(pick(int(kinds.size())))],
                      0.1 * (1 + pick(6)), sources[std::size_t(pick(int(sources.size())))]);
        if (pick(5) > 0) {
            const auto& [name, email] = people[std::size_t(pick(int(people.size())))];
            l.counterpart = name;
            if (pick(4) > 0)
                l.counterpartEmail = email;
        }
        // Up to 1999 minutes back, about 33 hours, so some cards were received on the day before.
        l.receivedAt = start - 60.0 * pick(2000);
        if (l.kind == K::reminder) {
            l.reminder = ReminderRef{};
            l.reminder->cameAt = start - 60;
        }
        // Each promise card gets a reference, and about a third of the others get one as well, so
        // the weights also meet promise data on kinds that are not promises. Due dates run from 80
        // hours before the start to 39 after.
        if (l.kind == K::promise || pick(3) == 0) {
            PromiseRef promise;
            if (pick(4) > 0)
                promise.dueDate = start + 3600.0 * (pick(120) - 80);
            if (pick(4) == 0)
                promise.due = pick(2) ? QStringLiteral("tomorrow") : QStringLiteral("next week");
            l.promise = promise;
        }
        if (pick(3) == 0)
            l.askedBy = start + 3600.0 * (pick(96) - 48);
        if (pick(4) == 0)
            l.timesAsked = 1 + pick(4);
        // From one hour before the start to two hours after. Some snoozes are over at once and
        // others end when the clock moves, so cards enter the list without being changed
        // themselves.
        if (pick(8) == 0)
            l.snoozedUntil = start + 3600.0 * (pick(4) - 1);
        return l;
    };
    std::vector<Loop> cards;
    for (int i = 0; i < 120; ++i)
        cards.push_back(randomCard());
    coreState(model).setLoops(cards);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"cards changed",
         [&] {
             coreState(model).mutateLoops([&](std::vector<Loop>& loops) {
                 // One to six single changes in one batch. The same card may be hit more than
                 // once, and then the result of all its changes has to be weighed.
                 for (int n = 1 + pick(6); n > 0 && !loops.empty(); --n) {
                     Loop& l = loops[std::size_t(pick(int(loops.size())))];
                     // One of the card's values, one that weighs or one that does not.
                     const Loop other = randomCard();
                     // Starts from the card's own promise so that the date can change while the
                     // words stay, and the other way round. A card without a promise gets one.
                     PromiseRef promise = l.promise ? *l.promise : PromiseRef{};
                     switch (pick(11)) {
                     case 0:
                         l.rank = other.rank;
                         break;
                     case 1:
                         l.counterpart = other.counterpart;
                         break;
                     case 2:
                         l.counterpartEmail = other.counterpartEmail;
                         break;
                     case 3:
                         promise.dueDate = other.askedBy;
                         l.promise = promise;
                         break;
                     case 4:
                         promise.due = other.promise ? other.promise->due : std::nullopt;
                         l.promise = promise;
                         break;
                     case 5:
                         l.askedBy = other.askedBy;
                         break;
                     case 6:
                         l.timesAsked = other.timesAsked;
                         break;
                     case 7:
                         // The references stay as they were, so a card turned into a reminder may
                         // have none and drop out of the open list. A change of kind can thus
                         // change who is in the list as well as the order.
                         l.kind = other.kind;
                         break;
                     case 8:
                         l.source = other.source;
                         break;
                     case 9:
                         l.title = other.title;
                         break;
                     default:
                         l.status = pick(2) ? Loop::Status::done : Loop::Status::open;
                         break;
                     }
                 }
             });
         }},
        {"cards added and removed",
         [&] {
             coreState(model).mutateLoops([&](std::vector<Loop>& loops) {
                 // One card goes and one comes, at places picked apart from each other, so the
                 // cards in between change their index. The number of cards stays at 120 through
                 // all the rounds.
                 if (!loops.empty())
                     loops.erase(loops.begin() + pick(int(loops.size())));
                 loops.insert(loops.begin() + pick(int(loops.size()) + 1), randomCard());
             });
         }},
        {"the priority people",
         [&] {
             coreState(model).mutatePrefs([&](Preferences& p) {
                 // The list is built anew with about a third of the people, each by lower-case
                 // address or by the shared domain. It can end up empty, which takes away all the
                 // weight it gave.
                 p.priorityPeople.clear();
                 for (const auto& [name, email] : people)
                     if (pick(3) == 0)
                         p.priorityPeople.push_back(pick(2) ? email.toLower() : QStringLiteral("acme.example"));
             });
         }},
        {"the relationships",
         [&] {
             // Works on a copy and hands the whole table back through the setter. The key is the
             // lower-case address, while a card may hold the same address with capitals.
             TextMap<Relationship> table = listState(model).relationships();
             const QString email = people[std::size_t(pick(int(people.size())))].second.toLower();
             Relationship r;
             r.answered = pick(5);
             r.done = pick(3);
             r.dismissed = pick(6);
             table[email] = r;
             listState(model).setRelationships(std::move(table));
         }},
        {"the clock", [&] { test::setNow(model, start + 3600.0 * (pick(120) - 48)); }},
        {"the first thing",
         [&] {
             // Picks from all cards, so the first thing can also be one that is done or snoozed
             // and not in the list. The card list is not empty in any round, so the pick has a
             // valid range.
             const std::vector<Loop>& loops = coreState(model).loops();
             makeFirstThing(loops[std::size_t(pick(int(loops.size())))].id);
         }},
    };
    for (int round = 0; round < 600; ++round) {
        const auto& [what, change] = changes[std::size_t(pick(int(changes.size())))];
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << what);
        change();

        // Copies over each input that the rounds change. An input added to the weights must be
        // copied here as well, or the two models will differ for no real reason.
        coreState(fresh).setLoops(coreState(model).loops());
        coreState(fresh).setPrefs(coreState(model).prefs());
        listState(fresh).setRelationships(listState(model).relationships());
        dayState(fresh).setFirstThing(dayState(model).firstThing());
        test::setNow(fresh, coreState(model).exactNow);
        // Throws away the weights the second model kept from the round before, so its count starts
        // from nothing and can serve as the expected order.
        NeedsYouScores::of(fresh).forget();
        const std::vector<QString> expected = ids(list::copiesOf(computeNeedsYou(fresh)));

        // Changes pile up from round to round, so the test stops at the first difference; later
        // rounds would only repeat it. The order is checked through the pointer list and through a
        // direct count.
        ASSERT_EQ(ids(list::copiesOf(needsYouPointers(model))), expected);
        ASSERT_EQ(ids(list::copiesOf(computeNeedsYou(model))), expected);
    }
}

// Each card value that weighs, changed alone on a counted list, moves its
// card as a fresh count does.
TEST_F(NeedsYou, EachValueThatWeighsIsWeighedAgainWhenItChanges) {
    const Timestamp now = coreState(model).exactNow;
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.priorityPeople = {QStringLiteral("vip@client.example")}; });
    const auto promiseDue = [&](std::optional<QString> words) {
        PromiseRef promise;
        promise.dueDate = now;
        promise.due = std::move(words);
        return promise;
    };
    // before prepares the second card so that it still stands behind the first; change then alters
    // the value under test and must bring it to the front.
    struct Case {
        const char* what;
        std::function<void(Loop&)> before, change;
    };
    // The second card starts at 0.4 against 0.5. Most rows add weight directly. In the due words
    // row the date is the same before and after, so the words alone make the difference.
    const std::vector<Case> cases = {
        {"rank", [](Loop&) {}, [](Loop& l) { l.rank = 0.6; }},
        {"times asked", [](Loop&) {}, [](Loop& l) { l.timesAsked = 3; }},
        {"asked by", [](Loop&) {}, [&](Loop& l) { l.askedBy = now; }},
        {"due date", [](Loop& l) { l.kind = K::promise; l.promise = PromiseRef{}; },
         [&](Loop& l) { l.promise = promiseDue(std::nullopt); }},
        {"due words", [&](Loop& l) { l.kind = K::promise; l.promise = promiseDue(QStringLiteral("tomorrow")); },
         [&](Loop& l) { l.promise = promiseDue(QStringLiteral("next week")); }},
        {"address", [](Loop&) {}, [](Loop& l) { l.counterpartEmail = QStringLiteral("VIP@client.example"); }},
        {"name",
         [](Loop& l) {
             // The address is already that of a priority person, but with a blank name the card is
             // expected to stay behind. Filling in the name is what lifts it, so the name has to
             // be watched along with the address.
             l.counterpart = QStringLiteral(" ");
             l.counterpartEmail = QStringLiteral("vip@client.example");
         },
         [](Loop& l) { l.counterpart = QStringLiteral("Vi Pike"); }},
        {"kind", [](Loop& l) { l.kind = K::review; l.timesAsked = 3; }, [](Loop& l) { l.kind = K::reply; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop first = card("first", K::reply, 0.5);
        Loop second = card("second", K::reply, 0.4);
        c.before(second);
        // The ids are the same in every row, and the second card led at the end of the row before.
        // The check that follows therefore also shows that no weight from that row is used again.
        coreState(model).setLoops({first, second});
        ASSERT_EQ(ids(list::copiesOf(needsYouPointers(model))), (std::vector<QString>{"first", "second"}));
        // Index 1 is the second card. The change goes through mutateLoops, as in the other tests,
        // so the kept list is dropped and the next call counts again.
        coreState(model).mutateLoops([&](std::vector<Loop>& loops) { c.change(loops[1]); });
        EXPECT_EQ(ids(list::copiesOf(needsYouPointers(model))), (std::vector<QString>{"second", "first"}));
    }
}

TEST_F(NeedsYou, CountAfterAFewCardsChangedWeighsOnlyThose) {
    std::vector<Loop> cards;
    for (int i = 0; i < 50; ++i)
        cards.push_back(card(QStringLiteral("c%1").arg(i), K::reply, 0.01 * i));
    coreState(model).setLoops(cards);
    (void)needsYouPointers(model);
    // Nothing was weighed before, so the first count has to weigh all fifty cards.
    EXPECT_EQ(NeedsYouScores::of(model).weighedLastCount, 50u);

    // Three cards change but two weights do: c3 by its rank, which lifts it from 0.03 past c49 at
    // 0.49, and c7 by its person. c9 changes in a value the score does not read, so its kept
    // weight still holds.
    coreState(model).mutateLoops([](std::vector<Loop>& loops) {
        loops[3].rank = 0.9;
        loops[7].counterpart = QStringLiteral("Someone Else");
        loops[9].title = QStringLiteral("A title weighs nothing");
    });
    EXPECT_EQ(ids(list::copiesOf(needsYouPointers(model))).front(), "c3");
    EXPECT_EQ(NeedsYouScores::of(model).weighedLastCount, 2u);
}

TEST_F(NeedsYou, ShownListPutsPrepFirstAndDropsFollowUpsOnceTheDayIsDone) {
    Loop follow = card("follow", K::followUp);
    Loop team = card("team", K::reply);
    team.gmail = GmailRef{};
    team.gmail->teamInbox = QStringLiteral("help@firm.example");
    // Starts in one minute, which makes its handoff a prep card. That puts it at the front of the
    // shown list, although its rank is the same as that of the others.
    const Meeting now = guestMeeting("now", coreState(model).exactNow + 60);
    Loop prep = card("prep", K::handoff);
    prep.prepFor = PrepRef{"now", "now", now.start};
    coreState(model).setMeetings({now});
    coreState(model).setLoops({card("a"), follow, team, prep});
    // Opens the team inbox, so that the team card is expected in the shown list.
    listState(model).setTeamInboxOpen(true);
    // The glass look shows the promise groups (follow-ups only through them).
    std::vector<QString> glass = ids(listLoops(model));
    // The checks below need this size: front and back must exist, and exactly two cards must lie
    // between them.
    ASSERT_EQ(glass.size(), 4u);
    EXPECT_EQ(glass.front(), "prep");
    EXPECT_EQ(glass.back(), "team");
    // Only the ends are fixed in this look. The two cards between them may come in either order.
    EXPECT_TRUE(std::is_permutation(glass.begin() + 1, glass.end() - 1, std::vector<QString>{"a", "follow"}.begin()));

    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    EXPECT_EQ(ids(listLoops(model)), (std::vector<QString>{"prep", "a", "team", "follow"}));

    // After the wind-down with nothing needing the user: no follow-ups.
    coreState(model).setMeetings({});
    // With a follow-up as the only card, nothing needs the user, so at five o'clock the day can
    // count as done.
    coreState(model).setLoops({follow});
    test::setNow(model, local(kWednesday, 17, 0));
    EXPECT_TRUE(list::isDoneForToday(model));
    EXPECT_TRUE(ids(listLoops(model)).empty());
    // Keeping the day open for today brings them back.
    dayState(model).setShutdownOverride(false);
    // The choice is stored with its day number, taken from the exact clock, so that it can be told
    // apart from a choice made on another day.
    dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
    EXPECT_FALSE(list::isDoneForToday(model));
    EXPECT_EQ(ids(listLoops(model)), std::vector<QString>{"follow"});
}

TEST_F(NeedsYou, ClosedTodayKeepsTheModesCardsOfTodayNewestFirst) {
    const auto closed = [](const QString& id, Timestamp at, bool demo) {
        Loop l = card(id);
        l.status = Loop::Status::done;
        l.closedAt = at;
        l.resolution = QStringLiteral("Sent");
        l.isDemo = demo;
        return l;
    };
    // Kept as the fixed point for the steps below: one card closes a minute after it and another
    // is closed later in the test one second before it.
    const Timestamp now = coreState(model).exactNow;
    coreState(model).setLoops(
        {closed("early", local(kWednesday, 8, 0), false), closed("late", local(kWednesday, 9, 0), false),
         closed("yesterday", local(kWednesday.addDays(-1), 9, 0), false), closed("ahead", now + 60, false),
         closed("sample", local(kWednesday, 9, 30), true), card("open"),
         // The day's edges: its first moment is today, a millisecond before is not.
         closed("midnight", local(kWednesday, 0, 0), false),
         closed("before midnight", local(kWednesday, 0, 0) - 0.001, false)});
    // With demo mode off the sample is left out although it closed today at 9:30. Switching it on
    // turns the choice round and leaves the sample alone in the list.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    std::vector<QString> got;
    for (const ClosedItem& item : list::closedToday(model))
        got.push_back(item.id);
    EXPECT_EQ(got, (std::vector<QString>{"late", "early", "midnight"}));

    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    got.clear();
    for (const ClosedItem& item : list::closedToday(model))
        got.push_back(item.id);
    EXPECT_EQ(got, std::vector<QString>{"sample"});

    // The list is kept while nothing changes, and follows the cards and the
    // time as they do.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    (void)list::closedToday(model);
    // The call above fills the kept list. The same generation after another read shows that the
    // list was reused and not dropped in between.
    const qint64 kept = coreState(model).keptClosedToday.generation();
    const auto shown = [&] {
        std::vector<QString> ids;
        for (const ClosedItem& item : list::closedToday(model))
            ids.push_back(item.id);
        return ids;
    };
    EXPECT_EQ(shown(), (std::vector<QString>{"late", "early", "midnight"}));
    EXPECT_EQ(coreState(model).keptClosedToday.generation(), kept);
    // Closed one second before the clock, so it comes ahead of the card closed at nine.
    changeLoop(model, QStringLiteral("open"), [&](Loop& l) {
        l.status = Loop::Status::done;
        l.closedAt = now - 1;
        l.resolution = QStringLiteral("Sent");
    });
    EXPECT_EQ(shown(), (std::vector<QString>{"open", "late", "early", "midnight"}));
    // Passes the closing time of the card ahead by one second. The exact clock is set directly and
    // the shown time stays, so this list must follow the exact clock, unlike the needs-you list,
    // which is kept through such a change.
    coreState(model).exactNow = now + 61;
    EXPECT_EQ(shown(), (std::vector<QString>{"ahead", "open", "late", "early", "midnight"}))
        << "a moment later, without a change of the shown time";
    // All the cards are still closed and in the model; they drop out because their closing times
    // no longer fall on the clock's day.
    test::setNow(model, local(kWednesday.addDays(1), 10, 0));
    EXPECT_TRUE(shown().empty()) << "the next day has closed nothing yet";
}

TEST_F(NeedsYou, BroughtInMailMatchesTheAccountInAnyCase) {
    LeftOut mine;
    mine.id = "m1";
    mine.account = "Ana@Firm.example";
    LeftOut other;
    other.id = "m2";
    other.account = "bo@firm.example";
    sourcesState(model).setBroughtIn({{"m1", mine}, {"m2", other}});
    // The stored account and the one asked for have capitals in different places, so both sides
    // must be compared without case. The other mail shares the domain, which shows that the whole
    // address has to match.
    const std::vector<LeftOut> got = list::broughtInMail(model, "ana@firm.EXAMPLE");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "m1");
}

// Works on cards alone, without the fixture or a model, since the minutes come from the card's own
// values.
TEST(EstimatedMinutes, FollowKindEffortSourceAndOpenSteps) {
    const auto judged = [](double effort) {
        Loop l = card("r");
        l.judgment = Judgment{};
        l.judgment->effort = effort;
        return l;
    };
    // No value means a card without a step list, which differs from a list that is empty. In a
    // list, true marks a step as done by giving it a doneAt.
    const auto handoff = [](std::optional<std::vector<bool>> done) {
        Loop l = card("h", K::handoff);
        if (done) {
            l.steps = HandoffStepList{};
            for (bool d : *done) {
                HandoffStep step;
                if (d)
                    step.doneAt = Timestamp{1};
                l.steps->push_back(step);
            }
        }
        return l;
    };
    // A judged effort sets a reply's minutes in steps: 0.2 gives 1, 0.5 and 1.49 give 3, and 1.5
    // gives 8, so a limit belongs to the step above. A handoff takes 3 for each open step, so one
    // done of three leaves 6. Without a list it takes 3, and with an empty or finished one 0.
    const std::vector<std::pair<Loop, double>> cases = {
        {card("r"), 2},
        {judged(0.2), 1},
        {judged(0.5), 3},
        {judged(1.49), 3},
        {judged(1.5), 8},
        {card("f", K::followUp), 1},
        {card("g", K::review, 0, S::github), 10},
        {card("l", K::review, 0, S::linear), 3},
        {card("c", K::review, 0, S::calendar), 0.5},
        {card("a", K::approval), 0.5},
        {card("q", K::question), 0.5},
        {card("w", K::waiting), 1},
        {card("p", K::promise), 5},
        {handoff(std::nullopt), 3},
        {handoff(std::vector<bool>{}), 0},
        {handoff(std::vector<bool>{true, false, false}), 6},
        {handoff(std::vector<bool>{true, true, true}), 0},
        {card("rc", K::recap), 2},
        {card("rm", K::reminder), 2},
    };
    // Exact comparison works here because whole numbers and 0.5 have exact values as doubles. The
    // kind is printed on failure, as many rows differ in little else.
    for (const auto& [loop, minutes] : cases)
        EXPECT_EQ(loop.estimatedMinutes(), minutes) << enumText(loop.kind).toStdString();
}

} // namespace
} // namespace brx
