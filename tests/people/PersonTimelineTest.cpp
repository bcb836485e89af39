/*
 * Checks the timeline of one person around a card: which rows it gets, in what order, how they are
 * worded, and when a view of it is told to refresh. The tests that need a model build one on the
 * test environment, pin its clock to kTimelineNow and fill the loop list, so ages and the next
 * meeting come out alike on each run. The rows are read straight from people::timelineEntries
 * first, and later through PersonTimelineView, which has to follow changes made to the same list.
 */
#include "people/PersonTimeline.h"

#include "card/PersonTimelineView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

constexpr Timestamp kTimelineNow{800000000};

Loop withDana(const char* id, Loop::Kind kind, double hoursAgo) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = "Dana Whitfield";
    l.counterpartEmail = "Dana@Acme.com";
    l.title = q(id);
    l.receivedAt = kTimelineNow - hoursAgo * 3600;
    return l;
}

// Reduces the rows to their ids, in order, so one comparison covers both which rows came and where
// they stand.
std::vector<QString> entryIds(const std::vector<people::TimelineEntry>& entries) {
    std::vector<QString> out;
    for (const people::TimelineEntry& e : entries)
        out.push_back(e.id);
    return out;
}

TEST(PersonTimelineTest, TheCardTheFirstFourOtherItemsAndTheNextMeetingStandByDate) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::setNow(model, kTimelineNow);
    const Loop card = withDana("gmail:card", Loop::Kind::reply, 30);
    // Six other items: owed, promised, waited on and to raise; the two
    // newest waits are cut because the order of the lists decides.
    coreState(model).setLoops(
        {card, withDana("gmail:owe", Loop::Kind::reply, 50), withDana("promise:1", Loop::Kind::promise, 60),
         withDana("promise:2", Loop::Kind::promise, 40), withDana("fu:1", Loop::Kind::followUp, 30),
         withDana("fu:2", Loop::Kind::followUp, 2), withDana("fu:3", Loop::Kind::followUp, 1)});
    coreState(model).setMeetings({test::halfHourMeeting("Planning", kTimelineNow + 3600, {"dana@acme.com"})});

    // The cut comes before the sort: gmail:owe, promise:1, promise:2 and fu:1 are taken as the
    // first four, then placed with the card at 60, 50, 40, 30 and 30 hours ago. Sorting first
    // would let the newer fu:2 and fu:3 push older items out.
    const std::vector<people::TimelineEntry> entries = people::timelineEntries(model, card);
    // fu:1 came at the card's moment: built after it, it stays after it.
    EXPECT_EQ(entryIds(entries), (std::vector<QString>{"promise:1", "gmail:owe", "promise:2", "gmail:card", "fu:1",
                                                       "meeting:Planning"}));
    EXPECT_EQ(entries[3].text, "Dana asked this");
    // The card's own row leads nowhere, while a row for another item carries the id to open.
    EXPECT_FALSE(entries[3].opens.has_value());
    EXPECT_EQ(entries[1].text, "Also waiting on you: gmail:owe");
    EXPECT_EQ(entries[1].opens->id, "gmail:owe");
    EXPECT_EQ(entries[0].text, "You promised: promise:1");
    EXPECT_EQ(entries[4].text, "Waiting on Dana: fu:1");
    EXPECT_TRUE(entries[5].isNext);
    EXPECT_EQ(entries[5].text, "Planning");

    // The card's own item in the ledger shows once, with the card's line.
    const std::vector<people::TimelineEntry> own = people::timelineEntries(model, *findLoop(model, "fu:3"));
    EXPECT_EQ(std::count_if(own.begin(), own.end(), [](const auto& e) { return e.id == "fu:3"; }), 1);

    // No person: no rows at all.
    Loop nobody = card;
    // Only the name is blanked; the address stays, and it is not enough to make a person.
    nobody.counterpart = "  ";
    EXPECT_TRUE(people::timelineEntries(model, nobody).empty());
}

// The wording hangs on the id's prefix as well as on the kind and the promise, and the prefix
// wins: quiet:1 carries a bug report yet reads as the last email. A report in turn beats a
// meeting, so p:1 does not mention Sync, while p:3, without a report, does.
TEST(PersonTimelineTest, TheCardsLineTellsItFromTheUsersSide) {
    const auto promise = [](const char* id, std::optional<CustomerReport> fixes, const char* meeting) {
        Loop l = test::loop(q(id), Loop::Kind::promise);
        l.promise = PromiseRef{};
        l.promise->fixes = fixes;
        // With a null meeting the field stays as PromiseRef made it.
        if (meeting)
            l.promise->meeting = q(meeting);
        return l;
    };
    // A promise by kind with no PromiseRef attached, so its line must be worded without reading
    // through the empty field.
    Loop bare = test::loop("promise:bare", Loop::Kind::promise);
    const struct {
        Loop loop;
        const char* line;
    } cases[] = {
        {test::loop("f", Loop::Kind::followUp), "You asked Dana; no answer yet"},
        {test::loop("r", Loop::Kind::review), "Dana asked for your review"},
        {promise("circleback:1", std::nullopt, nullptr), "Dana asked you to circle back"},
        {promise("quiet:1", CustomerReport::bug, nullptr), "Your last email with Dana"},
        {promise("candidate:1", std::nullopt, "Onsite"), "Your interview, Onsite"},
        {promise("candidate:2", std::nullopt, nullptr), "Your interview"},
        {bare, "You said you\u2019d do it"},
        {promise("p:1", CustomerReport::feature, "Sync"), "Dana asked for it"},
        {promise("p:2", CustomerReport::bug, nullptr), "Dana reported it"},
        {promise("p:3", std::nullopt, "Sync"), "You said you\u2019d do it, in Sync"},
        {test::loop("a", Loop::Kind::approval), "Dana asked this"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(people::timelineCardLine(c.loop, "Dana"), q(c.line)) << c.loop.id.toStdString();

    // Every line uses the first name, never the full name.
    Loop named = test::loop("gmail:1");
    named.counterpart = "Dana Whitfield";
    named.counterpartEmail = "dana@acme.com";
    EXPECT_EQ(people::timelineName(named), "Dana");
}

TEST(PersonTimelineTest, OpeningAReminderNotYetDueBringsItBack) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::setNow(model, kTimelineNow);
    Loop reminder = withDana("added:r1", Loop::Kind::reminder, 5);
    reminder.reminder = ReminderRef{};
    // A day ahead of the pinned now, which keeps the reminder pending until it is opened.
    reminder.snoozedUntil = kTimelineNow + 86400;
    coreState(model).setLoops({withDana("gmail:card", Loop::Kind::reply, 1), reminder});
    people::openTimelineItem(model, "added:r1");
    EXPECT_FALSE(findLoop(model, "added:r1")->reminderPending());
    EXPECT_EQ(coreState(model).focusedLoopID(), "added:r1");
}

TEST(PersonTimelineTest, TheViewIsToldOnlyWhenWhatItShowsChanges) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::setNow(model, kTimelineNow);
    Loop other = test::loop("gmail:other");
    other.counterpart = "Rui Costa";
    coreState(model).setLoops({withDana("gmail:card", Loop::Kind::reply, 30), other});
    // Built after the list is filled, so the spy hears only what the steps cause.
    PersonTimelineView view(model, "gmail:card");
    QSignalSpy told(&view, &PersonTimelineView::changed);
    // The steps build on one another: the second adds fu:1, taking the view from one row to two,
    // and the third renames that same item. There the count stays 2, so only the signal gives the
    // change away.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool told;
        qsizetype rows;
    } steps[] = {
        {"another person's card", [&] { changeLoop(model, "gmail:other", [](Loop& l) { l.title = "New"; }); },
         false, 1},
        {"a new wait on Dana",
         [&] {
             // setLoops takes the whole list, so the new item goes onto a copy of the current one;
             // passing it alone would drop Dana's card.
             std::vector<Loop> loops = coreState(model).loops();
             loops.push_back(withDana("fu:1", Loop::Kind::followUp, 2));
             coreState(model).setLoops(std::move(loops));
         },
         true, 2},
        {"a shown item's title", [&] { changeLoop(model, "fu:1", [](Loop& l) { l.title = "Renamed"; }); },
         true, 2},
    };
    for (const auto& step : steps) {
        // Forgets the signals of the step before. The check asks whether any came, not how many,
        // and nothing waits in between, so a signal has to arrive during apply itself.
        told.clear();
        step.apply();
        EXPECT_EQ(!told.isEmpty(), step.told) << step.change;
        EXPECT_EQ(view.rows().size(), step.rows) << step.change;
    }
}

} // namespace
} // namespace brx
