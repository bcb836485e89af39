/*
 * Checks the rows of buttons that cards show for reviews, invitations, reminders and hand-offs,
 * and the operations behind them. Most tests put one loop into the model, have a row maker build a
 * KindRow from the stored loop, then compare its texts or press a button and read the result from
 * the model, the opened links or the clipboard. Others call the step operations directly, and the
 * last one goes through the card and row view objects to see them follow the model. Zone, locale,
 * time, sound sink and link opener are all replaced, so a press plays nothing and opens no
 * browser.
 */
#include "card/KindRows.h"
#include "agents/HandoffSteps.h"
#include "card/CardView.h"
#include "card/KindRowView.h"
#include "foundation/APIError.h"
#include "foundation/Enum.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/StepsText.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/Text.h"
#include "ui/Sounds.h"

#include <QGuiApplication>
#include <QStringList>
#include <QUrl>
#include <QtGui/QClipboard>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::KindRow;
using test::q;

using RowMaker = KindRow (*)(AppModel&, const Loop&);

// A step counts as done when doneAt has a value; which time it holds decides no expectation here.
HandoffStep handoffStep(const char* title, bool done, std::optional<QString> detail = std::nullopt) {
    HandoffStep s;
    s.title = q(title);
    s.detail = std::move(detail);
    if (done)
        s.doneAt = Timestamp{700000000};
    return s;
}

// "Accept" for a quiet button; "Open in GitHub>↩" for a primary one with its
// key hint.
QStringList leadTitles(const KindRow& row) {
    // A primary button without a shortcut ends in a bare ">", which is how "Accept>" in the table
    // says that no key is shown.
    QStringList out;
    for (const list::KindButton& b : row.lead)
        out << b.look.title + (b.look.primary ? QStringLiteral(">") + b.look.shortcut : QString());
    return out;
}

// Keeps the row's order, so an expected list pins the order of the buttons as well as their words.
QStringList leadHelps(const KindRow& row) {
    QStringList out;
    for (const list::KindButton& b : row.lead)
        out << b.look.help;
    return out;
}

QStringList extraTitles(const KindRow& row) {
    QStringList out;
    for (const CardExtra& e : row.extras)
        out << e.title;
    return out;
}

// Holds the model and everything the tests swap out around it. Members are built from the top down
// and destroyed from the bottom up, so the zone and locale are in force for the model's whole
// life, and the lists that the callbacks write to are ready before the constructor body connects
// them.
class KindRowsTest : public ::testing::Test {
  protected:
    KindRowsTest() : modelOwned(world.env()) {
        // The sounds object is shared by the whole process, and the recorder is given a pointer to
        // this fixture's list.
        Sounds::shared().setSink(std::make_unique<test::SoundRecorder>(&played));
        // A local time depends on the zone, which is already set because members are built before
        // this body runs.
        now = test::local(test::kWednesday, 11, 0);
        test::setNow(model, now);
        // Records the link in place of opening it, and returns true so that the caller sees the
        // opening as a success.
        openWebLink(model) = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }
    // The sink must go while the list it writes to still exists. A destructor's body runs before
    // the members are destroyed, so this is early enough.
    ~KindRowsTest() override { Sounds::shared().setSink(nullptr); }

    // A pull request waiting for the user's review.
    static Loop review(const char* id = "github-review:acme/rocket#12") {
        // The id is a parameter because its prefix matters: with "github-changes:" the same pull
        // request gets the help text for seeing a review that is already done.
        Loop l = test::loop(q(id), Loop::Kind::review, Loop::Source::github);
        l.counterpart = q("Cy Park");
        l.title = q("Faster start-up");
        l.link = Url(q("https://github.com/acme/rocket/pull/12"));
        return l;
    }
    // An invitation from Dana Whitfield.
    static Loop invitation() {
        // The help texts say "Dana", the first word of this full name.
        Loop l = test::loop(q("invite:e1"), Loop::Kind::review, Loop::Source::calendar);
        l.counterpart = q("Dana Whitfield");
        l.counterpartEmail = q("dana@acme.com");
        l.title = q("Budget review");
        l.link = Url(q("https://calendar.google.com/calendar/event?eid=e1"));
        return l;
    }
    static Loop reminder() {
        Loop l = test::loop(q("reminder:1"), Loop::Kind::reminder, Loop::Source::added);
        l.counterpart = q("Ana Souza");
        l.title = q("Ask about the offsite");
        return l;
    }
    // The title also becomes the first line when the steps are copied as text.
    static Loop handoff(std::vector<HandoffStep> steps) {
        Loop l = test::loop(q("handoff:1"), Loop::Kind::handoff, Loop::Source::claudeCode);
        l.counterpart = q("Claude Code");
        l.title = q("Finish the release");
        l.steps = std::move(steps);
        return l;
    }
    // Only the middle step has a detail, and none is ticked, so the next step is index 0.
    static std::vector<HandoffStep> threeOpen() {
        return {handoffStep("Tag the release", false), handoffStep("Paste the key", false, q("In Settings → Keys")),
                handoffStep("Tell the team", false)};
    }

    // Replaces all loops with this one and returns the model's own entry, not the argument. The
    // reference follows later changes and should not be used after the list is replaced, so a test
    // that compares before and after copies it first.
    const Loop& put(const Loop& l) {
        coreState(model).setLoops(std::vector<Loop>{l});
        return *findLoop(model, l.id);
    }
    // Looks the loop up afresh at each call, so it shows the state after a press. The id must be
    // in the model, since the result is dereferenced without a check.
    const Loop& stored(const QString& id) { return *findLoop(model, id); }

    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale locale;
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Timestamp now{};
    QStringList opened;
    QStringList played;
};

// One table covers the four row makers. An invitation is the only sample whose buttons keep their
// size, and a hand-off the only one that offers "Remove" in place of "Dismiss".
TEST_F(KindRowsTest, EachRowItsButtonsHelpsAndExtras) {
    const auto withHold = [](Loop l) {
        // Any loop can hold time in the calendar; with a hold set, "Remove hold" comes before the
        // other extras.
        l.hold = HoldRef{q("ev1"), q("me@acme.com"), Timestamp{800000000}, Timestamp{800001800}};
        return l;
    };
    // Only the id and the source differ from the GitHub sample. The link still points to GitHub,
    // so the title "Open in Linear" cannot have come from the link.
    Loop linear = review("linear-review:ENG-4");
    linear.source = Loop::Source::linear;
    const struct {
        const char* name;
        Loop loop;
        RowMaker make;
        QStringList lead;
        QStringList helps;
        bool keepsSize;
        QStringList extras;
    } cases[] = {
        {"GitHub review", review(), list::reviewActions, {"Open in GitHub>↩"},
         {"Open the pull request in GitHub to review it (Return)"}, false, {"Done", "Dismiss"}},
        {"GitHub review that was done: see it", review("github-changes:acme/rocket#12"), list::reviewActions,
         {"Open in GitHub>↩"}, {"Open the pull request in GitHub to see the review (Return)"}, false,
         {"Done", "Dismiss"}},
        {"Linear review", linear, list::reviewActions, {"Open in Linear>↩"}, {"Open it in Linear (Return)"}, false,
         {"Done", "Dismiss"}},
        {"review holding time", withHold(review()), list::reviewActions, {"Open in GitHub>↩"},
         {"Open the pull request in GitHub to review it (Return)"}, false, {"Remove hold", "Done", "Dismiss"}},
        {"invitation: no key hint, full width", invitation(), list::invitationActions,
         {"Accept>", "Maybe", "Decline"},
         {"Say yes and let Dana know, with 8 seconds to undo", "Say maybe and let Dana know, with 8 seconds to undo",
          "Say no and let Dana know, with 8 seconds to undo"},
         true, {"Open in Calendar", "Dismiss"}},
        {"reminder", reminder(), list::reminderActions, {"Done>↩"},
         {"You've raised it: close this card, with Undo (Return)"}, false, {"Dismiss"}},
        {"hand-off: no Dismiss", handoff(threeOpen()), list::stepsActions, {"Done>↩"},
         {"Tick off this step and show the next (Return)"}, false, {"Copy steps", "Mark all done", "Remove"}},
        {"hand-off holding time", withHold(handoff(threeOpen())), list::stepsActions, {"Done>↩"},
         {"Tick off this step and show the next (Return)"}, false,
         {"Remove hold", "Copy steps", "Mark all done", "Remove"}},
    };
    for (const auto& c : cases) {
        // The row is made from the stored loop that put() returns, the one the row's operations
        // will later find by id.
        const KindRow row = c.make(model, put(c.loop));
        EXPECT_EQ(leadTitles(row), c.lead) << c.name;
        EXPECT_EQ(leadHelps(row), c.helps) << c.name;
        EXPECT_EQ(row.leadKeepsSize, c.keepsSize) << c.name;
        EXPECT_EQ(extraTitles(row), c.extras) << c.name;
    }
}

// The key named in brackets moves with the row: Return belongs to the lead button for reviews, but
// to "Open in Calendar" for invitations, whose answers show no key. X goes with "Dismiss", and a
// hand-off's extras name no key at all.
TEST_F(KindRowsTest, ExtraHelpsSayWhatTheyDo) {
    const struct {
        RowMaker make;
        Loop loop;
        QStringList helps;
    } cases[] = {
        {list::reviewActions, review(),
         {"Close this card, with Undo", "Not reviewing it: close it without counting it as done, with Undo (X)"}},
        {list::invitationActions, invitation(),
         {"See the event in Google Calendar (Return)",
          "Leave it unanswered: close it without telling Dana, with Undo (X)"}},
        {list::reminderActions, reminder(), {"No need to bring it up: close it, with Undo (X)"}},
        {list::stepsActions, handoff(threeOpen()),
         {"Copy every step as text, to paste elsewhere", "Tick off every step and close the card, with Undo",
          "Take these steps off your list without doing them, with Undo"}},
    };
    for (const auto& c : cases) {
        QStringList helps;
        // The row is a temporary, but looping over its member keeps the whole row alive until the
        // loop ends.
        for (const CardExtra& e : c.make(model, put(c.loop)).extras)
            helps << e.help;
        EXPECT_EQ(helps, c.helps) << c.loop.id.toStdString();
    }
}

// The help changes when at most one step is open, because the press then closes the card. With a
// and b ticked and c open, one is left and the text is "last"; with two open it is "next". An
// empty list counts as none open, yet a loop with no list at all gets the "next" text, so the two
// must not be treated alike.
TEST_F(KindRowsTest, StepsHelpCountsTheOpenSteps) {
    const QString next = q("Tick off this step and show the next (Return)");
    const QString last = q("Tick off the last step and close the card (Return)");
    const struct {
        const char* name;
        std::optional<std::vector<HandoffStep>> steps;
        QString help;
    } cases[] = {
        {"three open", threeOpen(), next},
        {"two open", std::vector{handoffStep("a", true), handoffStep("b", false), handoffStep("c", false)}, next},
        {"one of three open", std::vector{handoffStep("a", true), handoffStep("b", true), handoffStep("c", false)}, last},
        {"all done", std::vector{handoffStep("a", true), handoffStep("b", true)}, last},
        {"an empty list", std::vector<HandoffStep>{}, last},
        {"no steps list", std::nullopt, next},
    };
    for (const auto& c : cases) {
        Loop l = handoff({});
        // Overwrites the empty list from the helper, since the helper takes a plain vector and
        // cannot express "no list".
        l.steps = c.steps;
        EXPECT_EQ(list::stepsActions(model, put(l)).lead.at(0).look.help, c.help) << c.name;
    }
}

TEST_F(KindRowsTest, EachActionCallsItsOperation) {
    // Returns a check to run after the press, so the loop is looked up then and not while the
    // table is built. The resolution text tells apart operations that all end in the status done,
    // such as "Marked done" and "Dismissed".
    const auto closed = [this](const char* id, const char* resolution) {
        return [=, this] {
            const Loop& l = stored(q(id));
            EXPECT_EQ(l.status, Loop::Status::done) << id;
            EXPECT_EQ(l.resolution.value_or(QString()), q(resolution)) << id;
        };
    };
    const auto answered = [this](const char* rsvp) {
        return [=, this] {
            // The answer waits out its undo window on the card.
            const Loop& l = stored(q("invite:e1"));
            EXPECT_EQ(l.status, Loop::Status::sending);
            // Leaves the check here when no answer is stored, because the next line dereferences
            // it.
            ASSERT_TRUE(l.rsvp);
            EXPECT_EQ(enumText(*l.rsvp), q(rsvp));
        };
    };
    // Each row names a press, whether it should animate, and what must be true afterwards. Presses
    // that only open a link leave the card in place and so expect no motion.
    const struct {
        const char* name;
        Loop loop;
        RowMaker make;
        const char* button; // a button id, else an extra's title
        bool animated;
        std::function<void()> check;
    } cases[] = {
        {"review opens where it lives", review(), list::reviewActions, "open", false,
         [this] { EXPECT_EQ(opened.value(0), "https://github.com/acme/rocket/pull/12"); }},
        {"review Done", review(), list::reviewActions, "Done", true, closed("github-review:acme/rocket#12", "Marked done")},
        {"review Dismiss", review(), list::reviewActions, "Dismiss", true,
         closed("github-review:acme/rocket#12", "Dismissed")},
        {"Accept", invitation(), list::invitationActions, "accept", true, answered("accepted")},
        {"Maybe", invitation(), list::invitationActions, "maybe", true, answered("tentative")},
        {"Decline", invitation(), list::invitationActions, "decline", true, answered("declined")},
        {"Open in Calendar", invitation(), list::invitationActions, "Open in Calendar", false,
         [this] { EXPECT_EQ(opened.value(0), "https://calendar.google.com/calendar/event?eid=e1"); }},
        {"reminder Done", reminder(), list::reminderActions, "done", true, closed("reminder:1", "Marked done")},
        {"steps Done ticks the first open step", handoff(threeOpen()), list::stepsActions, "done", true,
         [this] {
             // Three steps were open, so ticking index 0 leaves the card open with index 1 next,
             // and the tick carries the fixture's time.
             const Loop& l = stored(q("handoff:1"));
             EXPECT_EQ(l.status, Loop::Status::open);
             EXPECT_EQ(l.nextStepIndex(), std::optional<qsizetype>(1));
             EXPECT_EQ((*l.steps)[0].doneAt, now);
         }},
        {"steps Done on the last open step closes the card",
         handoff({handoffStep("a", true), handoffStep("b", false), handoffStep("c", true)}), list::stepsActions, "done", true,
         [&, this] {
             // The count takes in the steps ticked earlier: only b was open, yet the resolution
             // speaks of all 3.
             closed("handoff:1", "All 3 steps done")();
             EXPECT_FALSE(stored(q("handoff:1")).nextStepIndex());
         }},
        {"Mark all done", handoff(threeOpen()), list::stepsActions, "Mark all done", true,
         [&, this] {
             closed("handoff:1", "All 3 steps done")();
             EXPECT_FALSE(stored(q("handoff:1")).nextStepIndex());
         }},
        {"Remove leaves the steps undone", handoff(threeOpen()), list::stepsActions, "Remove", true,
         [&, this] {
             // The card closes but its steps keep their state, so the first one, index 0, is still
             // the next open step.
             closed("handoff:1", "Removed")();
             EXPECT_EQ(stored(q("handoff:1")).nextStepIndex(), std::optional<qsizetype>(0));
         }},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that value(0) is this row's link, or an empty string if nothing
        // was opened, and never one left from an earlier row.
        opened.clear();
        put(c.loop);
        const KindRow row = c.make(model, *findLoop(model, c.loop.id));
        int motions = 0;
        const auto motion = [&] { ++motions; };
        // Lead buttons are tried first by id, then extras by title, and || stops at the first hit
        // so that only one operation runs. Case matters: "done" is the lead button of a reminder,
        // while "Done" is an extra on a review.
        const bool ran = list::pressKindButton(row, q(c.button), motion) ||
                         list::runExtra(row.extras, q(c.button), {}, motion);
        ASSERT_TRUE(ran) << c.name;
        // The callback must run exactly once for an animated press; a second run would fail here
        // as surely as none.
        EXPECT_EQ(motions, c.animated ? 1 : 0) << c.name;
        c.check();
        // Only closed cards are checked, since a link or an answer still waiting has not finished
        // anything. If a toast is up for a closed card, it has to offer Undo.
        if (coreState(model).toast() && findLoop(model, c.loop.id)->status == Loop::Status::done) {
            EXPECT_TRUE(coreState(model).toast()->canUndo()) << c.name;
        }
    }
}

TEST_F(KindRowsTest, CopyStepsReplacesTheClipboardAndChangesNothing) {
    // Filled with other text first, so the comparison below cannot pass on something left from
    // before.
    QGuiApplication::clipboard()->setText(q("something else"));
    // A copy and not a reference, so that it still holds the old state when it is compared with
    // the stored loop below.
    const Loop l = put(handoff({handoffStep("Tag the release", true), handoffStep("Paste the key", false, q("In Settings"))}));
    ASSERT_TRUE(list::runExtra(list::stepsActions(model, l).extras, q("Copy steps"), {}));
    // A ticked step shows a check mark but still uses up its number, so the second step reads "2."
    // although it is the first one open.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Finish the release\n\n✓ Tag the release\n\n2. Paste the key\nIn Settings");
    EXPECT_EQ(stored(q("handoff:1")), l);
    EXPECT_FALSE(coreState(model).toast());
}

// The title comes first, then each step after a blank line, with its detail on the line below. A
// detail of several lines keeps its breaks, as "a\nb" shows.
TEST_F(KindRowsTest, StepsAsText) {
    const struct {
        const char* name;
        std::optional<std::vector<HandoffStep>> steps;
        QString text;
    } cases[] = {
        {"no steps: the title alone", std::nullopt, q("Finish the release")},
        {"done steps keep their place in the numbering",
         std::vector{handoffStep("One", false), handoffStep("Two", true), handoffStep("Three", false, q("a\nb"))},
         q("Finish the release\n\n1. One\n\n✓ Two\n\n3. Three\na\nb")},
    };
    for (const auto& c : cases) {
        Loop l = handoff({});
        l.steps = c.steps;
        EXPECT_EQ(list::stepsText(l), c.text) << c.name;
    }
}

// The next step is the lowest open index, not the one after the last tick: ticking index 1 of
// three open steps leaves 0, and unticking index 0 brings the next step back to 0. The hand-off
// closes only when no step is open, and a single step resolves to plain "Done" instead of a count.
TEST_F(KindRowsTest, TickingOneStepFromTheStepsList) {
    const struct {
        const char* name;
        std::vector<HandoffStep> steps;
        qsizetype index;
        bool done;
        Loop::Status status;
        std::optional<qsizetype> next;
        std::optional<QString> resolution;
    } cases[] = {
        {"a middle step", threeOpen(), 1, true, Loop::Status::open, 0, std::nullopt},
        {"unticked again", {handoffStep("a", true), handoffStep("b", true), handoffStep("c", false)}, 0, false,
         Loop::Status::open, 0, std::nullopt},
        {"the last open one finishes the hand-off", {handoffStep("a", false), handoffStep("b", true)}, 0, true,
         Loop::Status::done, std::nullopt, q("All 2 steps done")},
        {"a single step", {handoffStep("a", false)}, 0, true, Loop::Status::done, std::nullopt, q("Done")},
    };
    for (const auto& c : cases) {
        // Every row uses the same id, so the whole loop is put back before each call and no tick
        // carries over.
        put(handoff(c.steps));
        agents::setHandoffStep(model, q("handoff:1"), c.index, c.done);
        const Loop& l = stored(q("handoff:1"));
        EXPECT_EQ(l.status, c.status) << c.name;
        EXPECT_EQ(l.nextStepIndex(), c.next) << c.name;
        EXPECT_EQ(l.resolution, c.resolution) << c.name;
    }
}

TEST_F(KindRowsTest, StepOperationsLeaveOtherCardsAlone) {
    // Not a hand-off, done already, or an index outside the steps: nothing.
    Loop reply = test::loop(q("r:1"), Loop::Kind::reply, Loop::Source::gmail);
    // The reply gets open steps on purpose, so that its kind and not a lack of steps is what stops
    // the operations.
    reply.steps = threeOpen();
    Loop done = handoff(threeOpen());
    done.status = Loop::Status::done;
    for (const Loop& l : {reply, done}) {
        // Copied, because put() returns a reference into the model and a comparison through it
        // would always match.
        const Loop before = put(l);
        agents::doNextHandoffStep(model, l.id);
        agents::removeHandoff(model, l.id);
        EXPECT_EQ(stored(l.id), before) << l.id.toStdString();
    }
    const Loop open = put(handoff(threeOpen()));
    // Valid indexes for three steps are 0 to 2, so 3 is one past the end and -1 lies before the
    // start. The whole loop is compared afterwards, so no field may have changed.
    agents::setHandoffStep(model, open.id, 3, true);
    agents::setHandoffStep(model, open.id, -1, true);
    EXPECT_EQ(stored(open.id), open);

    // A promise's steps are all ticked off and the promise stays.
    Loop promise = test::loop(q("p:1"), Loop::Kind::promise, Loop::Source::granola);
    promise.steps = threeOpen();
    put(promise);
    // The same operation that closes a hand-off must leave a promise open, since finishing its
    // steps does not settle the promise itself.
    agents::finishAllSteps(model, q("p:1"));
    EXPECT_EQ(stored(q("p:1")).status, Loop::Status::open);
    EXPECT_FALSE(stored(q("p:1")).nextStepIndex());

    // Ticking a promise's last open step ticks it and the promise stays.
    Loop kept = test::loop(q("p:2"), Loop::Kind::promise, Loop::Source::granola);
    kept.steps = {handoffStep("a", true), handoffStep("b", false)};
    put(kept);
    agents::setHandoffStep(model, q("p:2"), 1, true);
    EXPECT_EQ(stored(q("p:2")).status, Loop::Status::open);
    // The tick takes the model's exact time, so both sides are read from the same clock.
    EXPECT_EQ((*stored(q("p:2")).steps)[1].doneAt, std::optional<Timestamp>(coreState(model).exactNow));
}

// The row view reads from the card view, which finds its loop by id. Nothing is handed over again
// after setCard, so each later expectation shows that a change in the model came through both
// objects.
TEST_F(KindRowsTest, TheRowObjectFollowsTheCard) {
    put(handoff({handoffStep("a", false), handoffStep("b", false)}));
    LoopCardView card(model, q("handoff:1"));
    KindRowView view;
    // The view is given the card's address, so the card is declared first and destroyed last.
    view.setCard(&card);
    ASSERT_EQ(view.lead().size(), 1);
    EXPECT_EQ(view.lead()[0].toMap()[q("help")].toString(), "Tick off this step and show the next (Return)");

    // A press ticks the first step; the row reads the changed card.
    view.press(q("done"));
    // One of the two steps is now ticked, which leaves one open and so switches the help to the
    // text for the last step.
    EXPECT_EQ(view.lead()[0].toMap()[q("help")].toString(), "Tick off the last step and close the card (Return)");
    EXPECT_FALSE(view.leadKeepsSize());
    // These are "Copy steps", "Mark all done" and "Remove"; there is no hold, so no fourth.
    EXPECT_EQ(view.extras().size(), 3);

    // A card of another row has none of these.
    put(test::loop(q("handoff:1"), Loop::Kind::reply, Loop::Source::gmail));
    // The same id now names a reply, so the card still has its loop, and it is the kind that has
    // to empty the row.
    EXPECT_TRUE(view.lead().isEmpty());
    EXPECT_TRUE(view.extras().isEmpty());
}

} // namespace
} // namespace brx
