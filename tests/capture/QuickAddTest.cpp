// Carrying out quick-add commands: the quiet run's sentences and worked
// flags, and the run with notices (its notice, undo and focus).

#include "capture/QuickAdd.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::quick_add_run_test {
namespace {

using capture::Owed;
using capture::PaletteItem;
using capture::Reminder;
using test::q;
namespace palette = capture::palette;

// Runs quick-add commands against a fresh model and checks what they report and what they leave
// behind. The builders below make the commands, and the fixture sends them through a quiet run or
// one that puts up a notice, waiting for the answer before the test goes on. The tests then read
// the loops, the toast and the focus from the model's state. Cases in a table share one model, so
// loops and notices from one case are still there in the next, and counts are compared with a
// number taken just before the run.
Owed owed(std::optional<Person> person, std::optional<QString> due = {}, std::optional<QString> repeats = {}) {
    Owed o;
    o.person = std::move(person);
    o.what = q("Send the deck");
    o.due = std::move(due);
    o.repeats = std::move(repeats);
    return o;
}

// A domain without an email is how the tests make a company: its sentence keeps the full "Acme
// Corp", while "Ann Lee" with neither is shortened to "Ann".
Person person(const char* name, std::optional<QString> email = {}, std::optional<QString> domain = {}) {
    Person p;
    p.name = q(name);
    p.email = std::move(email);
    p.domain = std::move(domain);
    return p;
}

// Person and words are fixed, so a difference between two reminders' sentences can come from the
// moment alone.
Reminder reminder(ReminderRef::Moment moment) {
    return Reminder{.person = person("Ann Lee", q("ann@lee.example")), .what = q("Ask about the budget"),
                    .moment = moment};
}

// The order of the members matters. The locale and time zone are in place before the model is
// built, and the world comes before the model that takes its environment, so it also outlives it.
struct QuickAddRun : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    // The pinned Wednesday, 10:00 in New York, is what the due words are read against: "tonight"
    // is the same day, "tomorrow" is Thursday and "Friday" is two days on.
    QuickAddRun() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, test::local(test::kWednesday, 10, 0));
    }
    capture::QuietAdd quietly(PaletteItem::Command command) {
        return test::finish(capture::quickAddQuietly(model, std::move(command)));
    }
    // The result is empty for a command that quick-add doesn't carry out, such as opening the
    // settings, so callers check it before reading it.
    std::optional<capture::QuickAddResult> noticed(PaletteItem::Command command) {
        return test::finish(capture::quickAdd(model, std::move(command)));
    }
};

// The order of the rows matters for the check after the loop. The plan's notice has to be the last
// one put up, and the focus and settings rows after it must leave it standing.
TEST_F(QuickAddRun, QuietSentencesByCommand) {
    const struct {
        const char* what;
        PaletteItem::Command command;
        // Empty when the quiet run has nothing to say because the command isn't its to carry out;
        // worked is then false too. A refusal is different: it has a sentence and worked is false.
        std::optional<QString> said;
        bool worked;
        // Counted apart from worked, since a command can succeed without a new loop: teaching a
        // rule works and adds 0.
        std::size_t added;
    } cases[] = {
        {"company", palette::Remember{owed(person("Acme Corp", {}, q("acme.example")))},
         q("Added: you owe Acme Corp"), true, 1},
        {"no address", palette::Remember{owed(person("Ann Lee"))}, q("Added: you owe Ann"), true, 1},
        {"monthly, nobody", palette::Remember{owed({}, {}, q("monthly:31"))}, q("Added to your list, every month"),
         true, 1},
        {"weekly", palette::Remember{owed({}, {}, q("weekly"))}, q("Added to your list, every week"), true, 1},
        {"due day not said", palette::Remember{owed({}, q("Friday"))}, q("Added to your list"), true, 1},
        {"when they write", palette::Remind{reminder(ReminderRef::Moment::theyWrite)},
         q("Brenvix will bring it up when Ann next writes"), true, 1},
        {"at the meeting", palette::Remind{reminder(ReminderRef::Moment::meeting)},
         q("Brenvix will bring it up when you next meet Ann"), true, 1},
        {"rule", palette::Teach{q("Sign off with Best")}, q("Your drafts will follow it"), true, 0},
        {"refused rule", palette::Teach{q("Always link https://x.example")},
         q("Drafts can't follow a rule with a link or an address in it."), false, 0},
        {"wait, no Gmail", palette::WaitFor{triage::WaitFor{person("Dana", q("dana@acme.example")), 0, q("Friday")}},
         q("Connect Gmail to wait on an email."), false, 0},
        {"plan, no Google", palette::Plan{day::CalendarPlan{q("Gym"), day::CalendarPlan::Hold{}}},
         q("Connect Google to add things to your calendar"), false, 0},
        {"focus", palette::Focus{q("gmail:1")}, std::nullopt, false, 0},
        {"settings", palette::OpenSettings{}, std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken again for every case because the loops of earlier cases stay in the model.
        const std::size_t before = coreState(model).loops().size();
        const capture::QuietAdd run = quietly(c.command);
        EXPECT_EQ(run.said, c.said);
        EXPECT_EQ(run.worked, c.worked);
        EXPECT_EQ(coreState(model).loops().size(), before + c.added);
    }
    // The owed and reminder adds left no notice of their own: the last one
    // up is the calendar's.
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Connect Google to add things to your calendar"));
}

// The to-do window's add field names a due day that is a later day; a due
// time today, words it can't read and other commands keep the answer.
TEST_F(QuickAddRun, TheAddFieldNamesALaterDueDay) {
    const struct {
        const char* what;
        PaletteItem::Command command;
        std::optional<QString> said;
    } cases[] = {
        {"tomorrow", palette::Remember{owed({}, q("tomorrow"))}, q("Added for tomorrow")},
        {"a weekday", palette::Remember{owed(person("Ann Lee"), q("Friday"))}, q("Added for Friday")},
        {"today", palette::Remember{owed({}, q("tonight"))}, std::nullopt},
        {"unread words", palette::Remember{owed({}, q("whenever"))}, std::nullopt},
        {"no due words", palette::Remember{owed({})}, std::nullopt},
        {"a reminder", palette::Remind{reminder(ReminderRef::Moment::meeting)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is run or added here: the answer comes from the command, the pinned time and the
        // calendar. "tomorrow" gives "Added for tomorrow", while "tonight" falls on the same
        // Wednesday and gives no answer.
        EXPECT_EQ(capture::addedForLaterDay(c.command, coreState(model).exactNow, Calendar::current()), c.said);
    }
}

TEST_F(QuickAddRun, QuietAddsNeitherNoticeNorFocus) {
    // With the window open and nothing being edited, a run with notices would focus an owed thing,
    // so the missing focus below is due to the run being quiet.
    listState(model).setMainWindowIsOpen(true);
    quietly(palette::Remember{owed(person("Ann Lee"))});
    quietly(palette::Remind{reminder(ReminderRef::Moment::theyWrite)});
    EXPECT_FALSE(coreState(model).toast());
    EXPECT_FALSE(coreState(model).focusedLoopID());
}

// Three combinations are enough: the first meets both conditions, and each of the others breaks
// one of them.
TEST_F(QuickAddRun, OwedThingTakesFocusOnlyWithTheWindowOpenAndNothingEdited) {
    const struct {
        bool windowOpen;
        bool editing;
        bool focused;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowOpen << c.editing);
        // The counter gives every case a loop with its own id, "gmail:other1" and so on, since the
        // loops of earlier cases remain.
        Loop other = test::loop(QStringLiteral("gmail:other%1").arg(++n));
        addLoop(model, other);
        // Clears the focus an earlier case may have taken; otherwise the later cases could not
        // show that focus was left alone.
        coreState(model).setFocusedLoopID(std::nullopt);
        // A loop is on show before the add so that the test can see whether the add takes it away.
        listState(model).setShownLoopID(other.id);
        listState(model).setMainWindowIsOpen(c.windowOpen);
        coreState(model).setEditingLoopID(c.editing ? std::optional<QString>(other.id) : std::nullopt);

        const std::optional<capture::QuickAddResult> result = noticed(palette::Remember{owed({})});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->said, q("Added"));
        EXPECT_TRUE(result->worked);
        // A new loop goes to the end of the list, so the last id is that of the thing just added.
        const QString added = coreState(model).loops().back().id;
        ASSERT_TRUE(coreState(model).toast());
        EXPECT_EQ(coreState(model).toast()->text, q("Added"));
        // The notice carries the id of the added loop, which tells Undo what to take back.
        EXPECT_EQ(coreState(model).toast()->undoAdded, added);
        EXPECT_EQ(result->toast, coreState(model).toast()->id);
        // One comparison serves both outcomes: an empty focus is not equal to the new id, so the
        // unfocused cases expect false.
        EXPECT_EQ(coreState(model).focusedLoopID() == added, c.focused);
        // The loop on show is cleared in the case that takes focus and kept in the other two.
        EXPECT_EQ(listState(model).shownLoopID().has_value(), !c.focused);
        coreState(model).setEditingLoopID(std::nullopt);
    }
}

TEST_F(QuickAddRun, UndoIsOfferedWhileTheAddsNoticeIsCurrent) {
    const std::optional<capture::QuickAddResult> result = noticed(palette::Remind{reminder(ReminderRef::Moment::meeting)});
    ASSERT_TRUE(result && result->toast);
    EXPECT_EQ(coreState(model).toast()->text, result->said);
    // Undo goes by the notice's id, so it is offered while that very toast is up. No id gives no
    // Undo, even with a notice showing.
    EXPECT_TRUE(capture::quickAddCanUndo(model, result->toast));
    EXPECT_FALSE(capture::quickAddCanUndo(model, std::nullopt));
    // Another notice takes the place of the add's own, so the id kept in the result no longer
    // matches the current one.
    coreState(model).setToast(Toast::plain(q("Something else"), coreState(model).exactNow));
    EXPECT_FALSE(capture::quickAddCanUndo(model, result->toast));
}

TEST_F(QuickAddRun, NoticesOfWaitsPlansAndCommandsOutsideQuickAdd) {
    // A wait that was not set says so in a notice that needs attention.
    const std::optional<capture::QuickAddResult> wait =
        noticed(palette::WaitFor{triage::WaitFor{person("Dana", q("dana@acme.example")), 0, q("Friday")}});
    ASSERT_TRUE(wait);
    EXPECT_FALSE(wait->worked);
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Connect Gmail to wait on an email."));
    EXPECT_TRUE(coreState(model).toast()->needsAttention);
    EXPECT_EQ(wait->toast, coreState(model).toast()->id);

    // A plan clears the notice before it and leaves only its own.
    const std::optional<capture::QuickAddResult> plan =
        noticed(palette::Plan{day::CalendarPlan{q("Gym"), day::CalendarPlan::Hold{}}});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->said, q("Connect Google to add things to your calendar"));
    EXPECT_FALSE(plan->worked);
    // The wait before it left a notice that needs attention, so a false here also shows that the
    // old notice was replaced.
    EXPECT_FALSE(coreState(model).toast()->needsAttention);

    // The id is kept, not the text, so a new notice with the same words would still be noticed
    // after the settings command.
    const std::optional<QString> shown = coreState(model).toast()->id;
    EXPECT_FALSE(noticed(palette::OpenSettings{}));
    EXPECT_EQ(coreState(model).toast()->id, shown);
}

} // namespace
} // namespace brx::quick_add_run_test
