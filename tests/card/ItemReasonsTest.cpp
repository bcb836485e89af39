// The reasons an item shows: an agent's ask whose relay to the phone failed
// says that it waits here, on the card and in the item panel, and stops
// saying it once the relay goes through; a Linear review whose issue is due
// says so before its reasons.
#include "card/ItemReasons.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "list/ReasonChips.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/LinearDueIssue.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "trackers/LinearSync.h"
#include "ui/CardReasons.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;

// Gives each test a model over a test world, with one loop in it at a time: a test replaces the
// whole list through setLoops and reads the loop back through shown(). The members depend on their
// order. The world is built before the model that takes its env() and outlives it, and the
// reference comes after its owner.
class ItemReasonsTest : public ::testing::Test {
  protected:
    // The model gets the test clock's time before a test body runs, so what is read from the
    // model's time follows that clock and not the machine's.
    ItemReasonsTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // Leaves exactly one agent loop and a phone set that holds its id or nothing. The id is the
    // same for every row of a table, so the set is cleared first; otherwise a row with unreachable
    // true would still count in the next one.
    void show(Loop::Kind kind, bool unreachable) {
        Loop l = test::loop(q("claude:1"), kind, Loop::Source::claudeCode);
        l.title = q("Run the migration");
        l.why = q("Claude Code in app");
        coreState(model).setLoops({l});
        agentsState(model).mutatePhoneUnreachable([&](TextSet& ids) {
            ids.clear();
            if (unreachable)
                ids.insert(l.id);
        });
    }
    // Changes only the set of ids and leaves the loops as they are, so a card that changes after
    // this call has followed the set itself.
    void setUnreachable(bool on) {
        agentsState(model).mutatePhoneUnreachable([&](TextSet& ids) {
            if (on)
                ids.insert(q("claude:1"));
            else
                ids.erase(q("claude:1"));
        });
    }
    // Refers into the model's own list, so a loop must have been set before (front() of an empty
    // list is undefined) and the result should be fetched again after each setLoops.
    const Loop& shown() const { return coreState(model).loops().front(); }

    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST_F(ItemReasonsTest, OnlyAnAgentsAskThatMissedThePhoneSaysItWaitsHere) {
    // Spelled out by hand, so the table checks the wording a user reads and not just that two
    // calls agree.
    const QString waitsHere = q(" \u00B7 Couldn't reach your phone \u00B7 waiting here");
    const struct {
        Loop::Kind kind;
        bool unreachable;
        QString line;
    } rows[] = {
        {Loop::Kind::approval, true, q("Needs your OK") + waitsHere},
        {Loop::Kind::question, true, q("Asking you") + waitsHere},
        {Loop::Kind::approval, false, q("Needs your OK")},
        {Loop::Kind::question, false, q("Asking you")},
        // Only asks go to the phone; another card in the set says nothing.
        {Loop::Kind::waiting, true, q("Waiting for your next step")},
        {Loop::Kind::reply, true, q("Claude Code in app")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.kind) << " unreachable " << row.unreachable);
        show(row.kind, row.unreachable);
        // A missing line is compared as an empty string, so it fails the row with readable text
        // instead of reading an empty optional.
        EXPECT_EQ(str(list::reasonLine(model, shown()).value_or(QString())),
                  str(row.line));
    }
    show(Loop::Kind::approval, true);
    // A failed approval gives two chips, the ask and the phone reason, and both carry the dusk
    // tint. The size is asserted first because the lines after it index the chips.
    const std::vector<list::ReasonChip> chips = list::reasonChips(shown(), model, list::reasonChipCount(true));
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1].tint, list::duskTint());
    EXPECT_EQ(chips[0].tint, list::duskTint());
}

// Reads the chips as the interface gets them, as maps in a variant list. A chip without a "text"
// key adds an empty string instead of vanishing, so the comparison still notices it.
QStringList chipTexts(const LoopCardView& view) {
    QStringList texts;
    for (const QVariant& chip : view.chips())
        texts << chip.toMap().value(QStringLiteral("text")).toString();
    return texts;
}

TEST_F(ItemReasonsTest, TheCardFollowsTheRelaysOutcome) {
    // The loop must be in the model before the view is made, since the view is given only the
    // loop's id.
    show(Loop::Kind::approval, false);
    LoopCardView view(model, q("claude:1"));
    // Attached before the set changes, because a spy counts only the signals sent after it was
    // made.
    QSignalSpy changed(&view, &LoopCardView::changed);
    EXPECT_EQ(chipTexts(view), QStringList{q("Needs your OK")});

    setUnreachable(true);
    EXPECT_EQ(chipTexts(view), (QStringList{q("Needs your OK"), list::phoneUnreachableReason()}));
    // At least one signal is required; the exact number is left open, since a repeated notice does
    // not change what the card shows.
    EXPECT_GE(changed.count(), 1);

    setUnreachable(false);
    EXPECT_EQ(chipTexts(view), QStringList{q("Needs your OK")});
}

// The Linear issue a review names (the last part of its reason) carries its
// due word as a chip before the reasons, on the card as the due list
// changes.
TEST_F(ItemReasonsTest, ACardsDueLinearIssueSaysWhenItIsDue) {
    // Fixed before any day is worked out, so that "today" cannot shift with the zone of the
    // machine that runs the test.
    test::ScopedTimeZone zone("UTC");
    Loop l = test::loop(q("linear:n1"), Loop::Kind::review, Loop::Source::linear);
    // The reason splits at the middle dot into two chips, and its last part, E-1, is the key that
    // is looked up among the due issues.
    l.why = q("Assigned to you \u00B7 E-1");
    coreState(model).setLoops({l});
    const QString today = trackers::linearDay(coreState(model).exactNow);
    // Due days are ISO date strings, so the step back goes through QDate, which handles month and
    // year ends: 2023-03-01 gives 2023-02-28.
    const QString yesterday = QDate::fromString(today, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    // E-12 begins with E-1, so the last row fails if keys are matched by prefix or by containment
    // and not as a whole.
    const struct {
        QString issue;
        QString due;
        QStringList chips;
    } rows[] = {
        {q("E-1"), yesterday, {q("Overdue"), q("Assigned to you"), q("E-1")}},
        {q("E-1"), today, {q("Due today"), q("Assigned to you"), q("E-1")}},
        // Another issue due says nothing on this card.
        {q("E-12"), today, {q("Assigned to you"), q("E-1")}},
    };
    // One view serves all rows, so each new due list has to reach a card that already exists.
    LoopCardView view(model, q("linear:n1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(str(row.issue + u' ' + row.due));
        agentsState(model).setLinearDue(
            {LinearDueIssue{row.issue, q("Ship it"), Url(q("https://linear.app/e")), row.due}});
        QStringList texts;
        // A count of 0 cuts nothing here: the first two rows expect all three chips. The same list
        // is then expected from the view.
        for (const list::ReasonChip& chip : list::reasonChips(shown(), model, 0))
            texts << chip.text;
        EXPECT_EQ(texts, row.chips);
        EXPECT_EQ(chipTexts(view), row.chips);
    }
}


// The first direct ask ("Asked you directly" or "Sent to you") moves to just after the run of
// leading texts, and the others keep their order. In the first row "New to you" leads, so the ask
// goes from the fourth place to the second, and "Starred" and "Priority" each slide back by one.
TEST(ReasonTexts, OrderMovesTheDirectAskBehindTheLeadingOnes) {
    const struct {
        const char* name;
        TextList texts;
        TextList ordered;
    } rows[] = {
        {"behind one leading", {q("New to you"), q("Starred"), q("Priority"), q("Asked you directly")},
         {q("New to you"), q("Asked you directly"), q("Starred"), q("Priority")}},
        {"behind every leading kind",
         {q("Didn't send at 9:45 AM"), q("May have been sent"), q("Starred"), q("Sent to you")},
         {q("Didn't send at 9:45 AM"), q("May have been sent"), q("Sent to you"), q("Starred")}},
        {"only the first moves", {q("Starred"), q("Sent to you"), q("Asked you directly")},
         {q("Sent to you"), q("Starred"), q("Asked you directly")}},
        {"already in place", {q("New to you"), q("Asked you directly"), q("Starred")},
         {q("New to you"), q("Asked you directly"), q("Starred")}},
        {"none to move", {q("Starred"), q("Priority")}, {q("Starred"), q("Priority")}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(list::orderReasonTexts(row.texts), row.ordered) << row.name;
}

// Texts are trimmed, and one is dropped when it is empty, starts with "takes" and a space, repeats
// an earlier one in any case, or occurs inside an excluded line. The first spelling wins: "
// Starred\n" and "STARRED" give one "Starred". A bare "Takes" stays, having no space after it.
// When nothing is left the result is nullopt, not an empty string, so a caller can tell that there
// is no line to show.
TEST(ReasonTexts, JoinDropsEmptyTakesRepeatsAndWhatIsShownAlready) {
    const struct {
        const char* name;
        TextList texts;
        TextList excluded;
        int limit;
        std::optional<QString> line;
    } rows[] = {
        {"the limit cuts", {q("New to you"), q("Asked you directly"), q("Starred")}, {}, 2,
         q("New to you \u00B7 Asked you directly")},
        {"trimmed, repeats in another case once", {q("  Starred\n"), q("STARRED"), q("Priority")}, {}, 4,
         q("Starred \u00B7 Priority")},
        {"takes and a space never shown", {q("Takes 5 min"), q("takes two"), q("Takes"), q("Priority")}, {}, 4,
         q("Takes \u00B7 Priority")},
        {"inside a line the panel shows, any case", {q("Due today"), q("Priority")},
         {q("Send the deck, due TODAY")}, 4, q("Priority")},
        {"all empty or dropped: no line", {q(" "), q(""), q("takes 3 min")}, {}, 2, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(list::joinReasonTexts(row.texts, row.excluded, row.limit), row.line) << row.name;
}

// The same loop goes through three statuses. reasonLine has a text only while it is open and stops
// after two reasons, while the panel's line stays in every status and goes on to the third,
// "Starred". "Direct question" in the reason comes out as "Asked you directly" in both.
TEST_F(ItemReasonsTest, ReasonLineOnlyUnderAnOpenItemThePanelsAlways) {
    Loop l = test::loop(q("r"), Loop::Kind::reply);
    l.why = q("About the deck \u00B7 Direct question");
    l.newToYou = true;
    l.starred = true;
    for (const Loop::Status status : {Loop::Status::open, Loop::Status::sending, Loop::Status::done}) {
        l.status = status;
        coreState(model).setLoops({l});
        const std::optional<QString> line = list::reasonLine(model, shown());
        if (status == Loop::Status::open)
            EXPECT_EQ(line, q("New to you \u00B7 Asked you directly"));
        else
            EXPECT_FALSE(line) << int(status);
        // The words handed in are also the first part of the loop's reason, and the panel's line
        // comes back without them.
        EXPECT_EQ(list::panelReasonLine(model, shown(), q("About the deck"), std::nullopt),
                  q("New to you \u00B7 Asked you directly \u00B7 Starred"));
        // The page's reason has to agree with reasonLine, so it too is absent once the item is
        // sending or done.
        EXPECT_EQ(list::pageLines(model, shown()).reason, status == Loop::Status::open ? line : std::nullopt);
    }
}

// The place is the last part of the folder's path: a closing slash is ignored, so "/home/ana/api/"
// gives "in api", and "/" stands for itself because nothing else is left of it. The last two rows
// have a usable folder, so only their kind or source can be what keeps the place away.
TEST_F(ItemReasonsTest, APageNamesTheFolderOfAnAgentsTurnOnly) {
    const struct {
        const char* name;
        Loop::Source source;
        Loop::Kind kind;
        QString cwd;
        std::optional<QString> place;
    } rows[] = {
        {"a turn in its folder", Loop::Source::codex, Loop::Kind::waiting, q("/home/ana/api"), q("in api")},
        {"a folder written with a closing slash", Loop::Source::codex, Loop::Kind::waiting, q("/home/ana/api/"),
         q("in api")},
        {"the root is its own last part", Loop::Source::claudeCode, Loop::Kind::question, q("/"), q("in /")},
        {"no folder at all", Loop::Source::cursor, Loop::Kind::waiting, q(""), std::nullopt},
        {"a hand-off is no turn", Loop::Source::claudeCode, Loop::Kind::handoff, q("/w/api"), std::nullopt},
        {"a mail is no turn", Loop::Source::gmail, Loop::Kind::reply, q("/w/api"), std::nullopt},
    };
    for (const auto& row : rows) {
        Loop l = test::loop(q("i"), row.kind, row.source);
        // The agent must be set before its folder is written through it. Even the mail gets one,
        // so its row does not pass merely for lack of an agent.
        l.agent = AgentRef{};
        l.agent->cwd = row.cwd;
        EXPECT_EQ(list::pageLines(model, l).agentWork, row.place) << row.name;
    }
}

// A citation is digits in double square brackets followed by a closed pair of round brackets; it
// goes together with the space before it, and anything short of that stays as written. A dash
// becomes a bullet only at the start of a line and with a space after it, so "-three" stays while
// "  - one" loses its indent as well.
TEST(MeetingNotesShown, CitationsGoAndDashesBecomeBullets) {
    const struct {
        const char* name;
        QString notes;
        QString shown;
    } rows[] = {
        {"a citation with its space", q("Ship Friday [[1]](https://x.example/a) and tell Ana"),
         q("Ship Friday and tell Ana")},
        {"two in a row", q("Done[[1]](a) [[22]](b)."), q("Done.")},
        {"no digits is no citation", q("See [[x]](a)"), q("See [[x]](a)")},
        {"no closing bracket is no citation", q("Open [[1]](never closed"), q("Open [[1]](never closed")},
        {"indented dashes", q("Plan\n  - one\n\t- two\n-three"), q("Plan\n\u2022 one\n\u2022 two\n-three")},
        {"the blank line before a dash stays", q("a\n\n  - b"), q("a\n\n\u2022 b")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(str(list::shownNotes(row.notes)), str(row.shown)) << row.name;
}

// Notes made to make a backtracking pattern slow are shown in linear time,
// cut at their longest.
TEST(MeetingNotesShown, CraftedNotesStayFast) {
    // Six characters 17000 times make 102000. Each piece opens a citation that is never closed, so
    // a search for the closing bracket that starts over at each one would read the rest of the
    // text every time.
    const QString citations = q("[[1]](").repeated(17000);  // about 100 KB
    // A long run of line breaks with no dash after it. A match tried again from each break would
    // take about 20000 * 20000 / 2, or 200 million, steps.
    const QString blankLines = q("\n").repeated(20000) + q("x");
    for (const QString& notes : {citations, blankLines, q("- ").repeated(50000)}) {
        QElapsedTimer timer;
        timer.start();
        const QString shown = list::shownNotes(notes);
        // The limit is real elapsed time in milliseconds, so a heavily loaded machine counts
        // against it too.
        EXPECT_LT(timer.elapsed(), 100);
        EXPECT_LE(shown.size(), list::kLongestNotes);
    }
}

} // namespace
} // namespace brx
