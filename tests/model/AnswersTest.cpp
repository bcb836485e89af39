// Mark done, dismiss and unsnooze: the toast each answer leaves, the history
// entry, the stop-waiting offer and learning to show fewer from a person.

#include "triage/Answers.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/Relationship.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// The fixture pins the model's clock to this instant, so times that an answer stamps can be
// compared for equality instead of within a margin.
const Timestamp kAnsweredAt{790000000};

Loop anaCard(const QString& id, LoopKind kind, const QString& title = QStringLiteral("Lunch on Friday?"),
          const QString& counterpart = QStringLiteral("Ana Lima"),
          std::optional<QString> email = QStringLiteral("Ana@Example.com")) {
    Loop l = test::loop(id, kind);
    l.title = title;
    l.counterpart = counterpart;
    l.counterpartEmail = std::move(email);
    return l;
}

// Three integers of one type follow each other here, so a swapped pair compiles without complaint;
// the order is answered, done, dismissed.
Relationship counts(qint64 answered, qint64 done, qint64 dismissed) {
    Relationship r;
    r.answered = answered;
    r.done = done;
    r.dismissed = dismissed;
    return r;
}

// The reference is bound to what modelOwned holds, so modelOwned has to stay declared before it:
// members are initialised in declaration order. GoogleTest builds a new fixture for each test, so
// loops, preferences and history start afresh, but not between passes of a loop inside one test.
class Answers : public ::testing::Test {
  protected:
    void SetUp() override { coreState(model).exactNow = kAnsweredAt; }
    void put(std::vector<Loop> loops) { coreState(model).setLoops(std::move(loops)); }
    // Dereferences an optional, which is undefined when no toast is up, so a test should assert
    // that one exists first. The same holds for lastEntry, which needs a history that is not
    // empty.
    const Toast& toast() const { return *coreState(model).toast(); }
    const Activity& lastEntry() const { return listState(model).activity().back(); }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// ---- The toast's sentence, the resolution and the history entry.

struct AnswerCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    bool dismiss;
    Loop loop;
    // The sentence shown to the user varies with kind and person, while the resolution stored on
    // the card is one of a few fixed texts. They are separate columns because "Not for me: Ana"
    // and "Skipped" both store "Dismissed".
    const char* toastText;
    const char* resolution;
    Activity::Kind entry;
};

// Differs from the plain promise card only in having a promise record with forMe set. That flag
// turns the dismissal toast from "Not mine: Ana" into "Dismissed: Ana".
Loop promiseForMe() {
    Loop l = anaCard(QStringLiteral("promise:me"), LoopKind::promise);
    l.promise = PromiseRef{};
    l.promise->forMe = true;
    return l;
}

std::vector<AnswerCase> answerCases() {
    using K = LoopKind;
    using A = Activity::Kind;
    // The person is shown by first name, so "Ana Lima" gives "Done: Ana". A counterpart of two
    // blanks or an empty one gives the bare word, although the address is still on the card. The
    // health and recap cards do carry Ana's name and still leave it out, so a missing name is not
    // the only reason for the short form.
    return {
        {"FollowUpStopsWaiting", false, anaCard("f:1", K::followUp), "Stopped waiting", "Stopped waiting",
         A::stoppedWaiting},
        {"ReplyNamesFirstName", false, anaCard("g:1", K::reply), "Done: Ana", "Marked done", A::markedDone},
        {"ReviewNamesFirstName", false, anaCard("g:2", K::review), "Done: Ana", "Marked done", A::markedDone},
        {"QuietCardWithoutPerson", false, anaCard("quiet:1", K::question, "Quiet", "  "), "Done", "Marked done",
         A::markedDone},
        {"HealthCardNamesNobody", false, anaCard("health:1", K::question), "Done", "Marked done", A::markedDone},
        {"RecapHasNoPerson", false, anaCard("r:1", K::recap), "Done", "Marked done", A::markedDone},
        {"DismissReply", true, anaCard("g:3", K::reply), "Not for me: Ana", "Dismissed", A::dismissed},
        {"DismissReview", true, anaCard("g:4", K::review), "Not for me: Ana", "Dismissed", A::dismissed},
        {"DismissRecap", true, anaCard("r:2", K::recap), "Skipped", "Dismissed", A::dismissed},
        {"DismissPromiseNotMine", true, anaCard("p:1", K::promise), "Not mine: Ana", "Dismissed", A::dismissed},
        {"DismissOwnPromise", true, promiseForMe(), "Dismissed: Ana", "Dismissed", A::dismissed},
        {"DismissQuestion", true, anaCard("g:5", K::question), "Dismissed: Ana", "Dismissed", A::dismissed},
        {"DismissWithoutPerson", true, anaCard("g:6", K::question, "Q", ""), "Dismissed", "Dismissed", A::dismissed},
    };
}

class AnswerToasts : public Answers, public ::testing::WithParamInterface<AnswerCase> {};

// Runs one row through the real answer call and checks the three places it leaves a trace: the
// card, the toast and the history. Each row gets its own model, which is why exactly one history
// entry can be demanded.
TEST_P(AnswerToasts, ToastResolutionAndEntry) {
    const AnswerCase& c = GetParam();
    put({c.loop});
    if (c.dismiss)
        list::dismissLoop(model, c.loop.id, 0);
    else
        list::markDone(model, c.loop.id);

    // Looked up after the answer, because the row's own loop is a separate copy that the model
    // does not change. The card stays in the model when it is closed; only its status and
    // resolution change.
    const Loop* closed = findLoop(model, c.loop.id);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->status, LoopStatus::done);
    EXPECT_EQ(closed->resolution, QString::fromUtf8(c.resolution));
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(toast().text, QString::fromUtf8(c.toastText));
    // The toast carries a copy of the card from before the answer, still open. Undo depends on
    // that: a copy taken after closing would bring back a done card.
    ASSERT_TRUE(toast().undo);
    EXPECT_EQ(toast().undo->status, LoopStatus::open);
    ASSERT_EQ(listState(model).activity().size(), 1u);
    EXPECT_EQ(lastEntry().kind, c.entry);
    // The toast lists the id of the history entry this answer wrote, which links the two. If the
    // ids drifted apart, the toast would no longer point at its own entry.
    EXPECT_EQ(toast().logged, TextList{lastEntry().id});
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerToasts, ::testing::ValuesIn(answerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Answers, DemoCardsLeaveNoEntryAndUnknownIdsNothing) {
    Loop demo = anaCard("d:1", LoopKind::reply);
    demo.isDemo = true;
    put({demo});
    // An id that matches no card must be a complete no-op for both answers: no toast appears and
    // the one card present stays open.
    list::markDone(model, QStringLiteral("nope"));
    list::dismissLoop(model, QStringLiteral("nope"), 1);
    EXPECT_FALSE(coreState(model).toast());
    EXPECT_EQ(findLoop(model, "d:1")->status, LoopStatus::open);

    list::markDone(model, QStringLiteral("d:1"));
    EXPECT_EQ(findLoop(model, "d:1")->status, LoopStatus::done);
    // A demo card closes and shows its toast like a real one, but writes no history, so the
    // toast's list of logged entries has to be empty too.
    EXPECT_TRUE(listState(model).activity().empty());
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_TRUE(toast().logged.empty());
}

TEST_F(Answers, HandoffIsFinishedWithItsSteps) {
    Loop l = anaCard("h:1", LoopKind::handoff);
    // Two steps rather than one, so that finishing just the first or the last would be caught by
    // the loop below.
    l.steps = HandoffStepList(2);
    put({l});
    list::markDone(model, QStringLiteral("h:1"));
    const Loop* done = findLoop(model, "h:1");
    EXPECT_EQ(done->status, LoopStatus::done);
    for (const HandoffStep& s : *done->steps)
        EXPECT_TRUE(s.doneAt);
}

// ---- Stopping the wait on follow-ups that start the same way.

class StopWaitingOffer : public Answers {
  protected:
    // Gives the cards the ids f:0, f:1 and so on in the order of the titles, closes f:0 and
    // returns the offer on its toast. Setting the loops replaces the earlier ones, so it can be
    // called several times in one test.
    std::optional<ToastOffer> closeFirst(const std::vector<QString>& titles, bool demoOthers = false) {
        std::vector<Loop> loops;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            Loop l = anaCard(QStringLiteral("f:%1").arg(i), LoopKind::followUp, titles[i]);
            // One second apart, so that no two cards tie on the time they were received.
            l.receivedAt = Timestamp{760000000.0 + double(i)};
            // The card being closed is never a demo card here; the flag touches only the others,
            // the ones an offer could cover.
            l.isDemo = demoOthers && i > 0;
            loops.push_back(l);
        }
        put(loops);
        list::markDone(model, QStringLiteral("f:0"));
        EXPECT_TRUE(coreState(model).toast());
        EXPECT_EQ(toast().text, QStringLiteral("Stopped waiting"));
        return toast().offer;
    }
};

// Words are compared without regard to case or to the number of blanks between them. The closed
// title shares five words with f:1 and four with f:2, so the offer uses the four both have,
// spelled as in the closed card. f:3 shares only "Waiting on" and is left out.
TEST_F(StopWaitingOffer, FourSharedWordsOfferBothOthers) {
    const auto offer = closeFirst({"Waiting on Ben for the budget", "waiting on ben FOR   the slides",
                                   "Waiting on Ben for travel", "Waiting on Carla"});
    ASSERT_TRUE(offer);
    EXPECT_EQ(*offer, ToastOffer::stopWaitingLike("Waiting on Ben for", {"f:1", "f:2"}));
}

// The shared runs with f:1, f:2 and f:3 are three, six and four words long, and the shortest,
// "Waiting on Ben", is the one that covers all three. f:4 shares two words, which is below the
// minimum of three, so it neither joins the offer nor shortens the phrase.
TEST_F(StopWaitingOffer, SmallestSharedRunOfThreeOrMoreWins) {
    const auto offer = closeFirst({"Waiting on Ben for the new budget", "Waiting on Ben about it",
                                   "Waiting on Ben for the new laptop", "Waiting on Ben for lunch",
                                   "Waiting on Carla for the new budget"});
    ASSERT_TRUE(offer);
    EXPECT_EQ(*offer, ToastOffer::stopWaitingLike("Waiting on Ben", {"f:1", "f:2", "f:3"}));
}

// The first set shares only two words, "Waiting on". The second shares the whole title of the
// closed card, but that is just two words as well. The third shares four words, yet the other card
// is a demo card and does not count.
TEST_F(StopWaitingOffer, NoOfferCases) {
    EXPECT_FALSE(closeFirst({"Waiting on Ben", "Waiting on Carla", "Waiting on Dan"}));
    // Clears the previous toast, so the check inside closeFirst proves that the next close raised
    // one of its own.
    coreState(model).setToast(std::nullopt);
    EXPECT_FALSE(closeFirst({"Ben budget", "Ben budget", "Ben budget again"}));
    coreState(model).setToast(std::nullopt);
    EXPECT_FALSE(closeFirst({"Waiting on Ben for X", "Waiting on Ben for Y"}, /*demoOthers=*/true));
}

// ---- Learning to show fewer from a person.

struct FewerCase {
    const char* name;
    LoopKind kind;
    Relationship before;
    // A lesson and an offer exclude each other in this table, and a row may have neither. Learning
    // changes the preferences at once, while an offer leaves them alone.
    bool learns;
    bool offers;
};

class FewerFrom : public Answers, public ::testing::WithParamInterface<FewerCase> {};

TEST_P(FewerFrom, LessonOrOffer) {
    const FewerCase& c = GetParam();
    // Set before the dismissal, since the decision reads these counts together with whatever the
    // dismissal itself adds. With four earlier dismissals, a reply card makes it five and the
    // lesson is learned; starting from five, the person already counted as rarely answered, so it
    // is only offered.
    listState(model).setRelationships({{QStringLiteral("ana@example.com"), c.before}});
    put({anaCard("x:1", c.kind)});
    list::dismissLoop(model, QStringLiteral("x:1"), 0);
    ASSERT_TRUE(coreState(model).toast());
    const std::vector<Learned>& learned = coreState(model).prefs().learned;
    if (c.learns) {
        EXPECT_EQ(toast().text, QStringLiteral("Not for me. You rarely answer Ana, so fewer will show."));
        ASSERT_EQ(learned.size(), 1u);
        EXPECT_EQ(learned[0].person, QStringLiteral("ana@example.com"));
        EXPECT_EQ(learned[0].name, QStringLiteral("Ana"));
        EXPECT_EQ(learned[0].kind, Learned::Kind::fewer);
        EXPECT_EQ(learned[0].at, kAnsweredAt);
    } else {
        EXPECT_EQ(toast().text, QStringLiteral("Not for me: Ana"));
        EXPECT_TRUE(learned.empty());
    }
    if (c.offers)
        EXPECT_EQ(toast().offer, ToastOffer::fewerFrom("ana@example.com", "Ana"));
    else
        EXPECT_FALSE(toast().offer);
}

// Reply dismissals count themselves; review dismissals record no outcome, so
// their counts are the ones the thresholds read.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, FewerFrom,
    ::testing::Values(FewerCase{"ReplyFifthDismissalLearns", LoopKind::reply, counts(0, 0, 4), true, false},
                      FewerCase{"AlreadyRarelyAnsweredIsOffered", LoopKind::reply, counts(0, 0, 5), false, true},
                      FewerCase{"FewAnswersOffer", LoopKind::review, counts(1, 0, 2), false, true},
                      FewerCase{"FiveEighthsOffers", LoopKind::review, counts(3, 1, 2), false, true},
                      FewerCase{"UsuallyAnsweredNotOffered", LoopKind::review, counts(10, 2, 2), false, false},
                      FewerCase{"OneDismissalNotOffered", LoopKind::review, counts(0, 0, 1), false, false},
                      FewerCase{"SecondReplyDismissalOffers", LoopKind::reply, counts(0, 0, 1), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each set-up would have led to a lesson or an offer without the preference, as the table above
// shows: four dismissals plus this reply for the lesson, and counts of 1, 0 and 2 on a review for
// the offer.
TEST_F(Answers, PriorityAndFewerFromPeopleAreLeftAlone) {
    // Her address, her name, or her company ("org:" key of her mail domain).
    const std::vector<TextList> priorityLists = {{"ANA@example.com"}, {"name:ana lima"}, {"org:example.com"}};
    for (const TextList& priority : priorityLists) {
        Preferences p = coreState(model).prefs();
        p.priorityPeople = priority;
        coreState(model).setPrefs(p);
        // Put back on each pass, because the reply dismissal of the pass before has raised the
        // count and five earlier dismissals no longer lead to a lesson.
        listState(model).setRelationships({{QStringLiteral("ana@example.com"), counts(0, 0, 4)}});
        put({anaCard("x:1", LoopKind::reply)});
        list::dismissLoop(model, QStringLiteral("x:1"), 2);
        EXPECT_EQ(toast().text, QStringLiteral("Not for me: Ana"));
        EXPECT_FALSE(toast().offer);
        EXPECT_TRUE(coreState(model).prefs().learned.empty());
    }

    Preferences p = coreState(model).prefs();
    // The priority list must be emptied first, or it could be what holds the offer back and the
    // fewer-from list would go untested.
    p.priorityPeople.clear();
    p.fewerFromPeople = {QStringLiteral("ana@example.com")};
    coreState(model).setPrefs(p);
    listState(model).setRelationships({{QStringLiteral("ana@example.com"), counts(1, 0, 2)}});
    put({anaCard("x:2", LoopKind::review)});
    list::dismissLoop(model, QStringLiteral("x:2"), 0);
    EXPECT_FALSE(toast().offer);
}

// ---- Bringing a card back now.

TEST_F(Answers, UnsnoozeBringsTheCardBackAndSaves) {
    Loop reminder = anaCard("rem:1", LoopKind::reminder);
    reminder.reminder = ReminderRef{};
    // An hour ahead of the pinned clock, so the card really is asleep when it is brought back and
    // would not have woken by itself.
    reminder.snoozedUntil = kAnsweredAt + 3600;
    reminder.setAsideForThem = kAnsweredAt;
    Loop awake = anaCard("g:1", LoopKind::reply);
    put({reminder, awake});

    list::unsnoozeLoop(model, QStringLiteral("rem:1"));
    const Loop* back = findLoop(model, "rem:1");
    EXPECT_FALSE(back->snoozedUntil);
    EXPECT_FALSE(back->setAsideForThem);
    ASSERT_TRUE(back->reminder);
    // The reminder is stamped as having come now, so it no longer counts as pending. Bringing a
    // card back is not an answer, hence no toast and no history entry.
    EXPECT_EQ(back->reminder->cameAt, kAnsweredAt);
    EXPECT_FALSE(back->reminderPending());
    EXPECT_FALSE(coreState(model).toast());
    EXPECT_TRUE(listState(model).activity().empty());

    // Lowered by hand, so that the flag seen afterwards can only come from the second call. That
    // call finds a card that is already awake: it still schedules a save but leaves the card equal
    // to the copy kept above.
    coreState(model).saveScheduled = false;
    list::unsnoozeLoop(model, QStringLiteral("g:1"));
    EXPECT_TRUE(coreState(model).saveScheduled);
    EXPECT_EQ(*findLoop(model, "g:1"), awake);
}

} // namespace
} // namespace brx
