// The send notice: the look-first note with its second-press reminder
// counted on the clock, its colour by where the actions sit, its tooltip and
// pulse; the clash of an invitation with its text and tooltip; and which of
// the two shows.
#include "itempanel/SendNotice.h"

#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "model/CoreState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;

// 9:00 to 10:00 on 2026-06-11, UTC.
InviteClash clashAtNine(std::optional<QString> title) {
    // The range is a start and a length in seconds, so 3600 puts the end at 10:00. A missing title
    // stands for an entry on a calendar that cannot be named.
    return InviteClash{std::move(title), {Timestamp::fromUnixSeconds(1781168400), 3600}, q("ev-1")};
}

// One open item with a notice on top of it. The order of the members matters: the locale and time
// zone are set before anything formats a time, the world exists before the model takes its
// environment, and the notice is built on the body, which is built on the model.
class SendNoticeTest : public ::testing::Test {
  protected:
    SendNoticeTest() : modelOwned(world.env()) {
        test::setNow(model, world.clock.now());
        Loop card = test::loop(q("c"));
        card.counterpart = q("Ana Lima");
        card.counterpartEmail = q("ana@acme.test");
        card.draft = q("The quote comes to $4,500.");
        coreState(model).setLoops({card});
        body.setLoopId(q("c"));
    }
    // Changes a copy of the list and hands it back through setLoops, so the body and the notice
    // learn of the new status the way they do in use.
    void setStatus(Loop::Status status) {
        std::vector<Loop> loops = coreState(model).loops();
        loops.front().status = status;
        coreState(model).setLoops(loops);
    }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    windows::ItemBody body{model};
    SendNoticeView notice{body};
};

TEST(InviteClashText, NamesTheEntryAndItsTimes) {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    // The match is exact down to the narrow no-break space before AM, so it depends on the fixed
    // locale, and the hours depend on the fixed UTC zone.
    EXPECT_EQ(str(clashAtNine(q("Design review")).line()), "Clashes with Design review, 9:00\u202FAM \u2013 10:00\u202FAM")
        << "or the locale's own spaces";
}

TEST(InviteClashText, TheTooltipSaysWhenTheCalendarCannotBeNamed) {
    EXPECT_EQ(str(list::clashTooltip(clashAtNine(q("Design review")))),
              "Already on your calendar at that time.\nAccepting doesn't move anything.");
    // A missing title adds one clause to the first sentence; the second line stays as it is.
    EXPECT_EQ(str(list::clashTooltip(clashAtNine(std::nullopt))),
              "Already on your calendar at that time, on a calendar Brenvix can't name.\nAccepting doesn't move "
              "anything.");
}

// The reminder shows from the first press through the window's last
// instant, moved on by the clock alone, and the plain note comes back
// right after.
TEST_F(SendNoticeTest, TheSecondPressReminderLastsThroughTheWindow) {
    notice.setReason(q("Names an amount"));
    EXPECT_EQ(str(notice.text()), "Names an amount");
    EXPECT_EQ(str(notice.accessibleLabel()), "Look first: Names an amount");
    // The send title uses the first name only, Ana out of Ana Lima.
    EXPECT_EQ(notice.tooltip(), LookFirst::helpText(q("Send to Ana")));

    // The press is stamped with the world's clock, and the steps below add up from it: 2.5 and 0.5
    // reach 3 seconds, still inside the window, and 0.001 more is past it. No signal from the
    // model is needed for the text to go back.
    coreState(model).setLookFirstPressed(LookFirstPress{q("c"), world.clock.now()});
    // No-break spaces hold "again to send" together on one line, and an ordinary space in their
    // place would fail the check.
    const std::string reminder = "Names an amount \u00B7 Ctrl+\u21A9\u00A0again\u00A0to\u00A0send";
    EXPECT_EQ(str(notice.text()), reminder) << "at the press";
    world.clock.advance(2.5);
    EXPECT_EQ(str(notice.text()), reminder);
    world.clock.advance(0.5);
    EXPECT_EQ(str(notice.text()), reminder) << "the window's end still counts";
    world.clock.advance(0.001);
    EXPECT_EQ(str(notice.text()), "Names an amount") << "just past the end";
    EXPECT_EQ(world.clock.pendingWaits(), 0) << "no tick once the window is over";
}

// The press carries the id of the item it was made on, and here that is not the shown one, c.
TEST_F(SendNoticeTest, APressOnAnotherItemShowsNoReminder) {
    notice.setReason(q("Names an amount"));
    coreState(model).setLookFirstPressed(LookFirstPress{q("other"), world.clock.now()});
    EXPECT_EQ(str(notice.text()), "Names an amount");
}

TEST_F(SendNoticeTest, TheNoteIsSoftOnThePageAndCoralInABar) {
    notice.setReason(q("Names an amount"));
    EXPECT_EQ(str(notice.inkRole()), "coral");
    body.setGlassActions(GlassActions::onPage);
    EXPECT_EQ(str(notice.inkRole()), "inkSoft");
    // The item is no longer open and the reason is cleared, so the clash is all that is left to
    // show, and it must stay hidden.
    setStatus(Loop::Status::sending);
    notice.setClash(clashAtNine(q("Design review")));
    notice.setReason(std::nullopt);
    EXPECT_FALSE(notice.shown()) << "no clash notice for an item that is not open";
    // The clash was kept while hidden and comes back with the open status, without being set
    // again. The actions still sit on the page, where a look-first note would be soft.
    setStatus(Loop::Status::open);
    EXPECT_TRUE(notice.clash());
    EXPECT_EQ(str(notice.inkRole()), "coral") << "a clash is coral wherever it sits";
    EXPECT_EQ(str(notice.symbol()), "calendar.badge.exclamationmark");
}

// The notice holds both at once and the reason decides which one shows; clearing it brings back
// the clash that was set before.
TEST_F(SendNoticeTest, ALookFirstNoteWinsOverAClash) {
    notice.setClash(clashAtNine(std::nullopt));
    notice.setReason(q("Names an amount"));
    EXPECT_TRUE(notice.shown());
    EXPECT_FALSE(notice.clash());
    EXPECT_EQ(str(notice.text()), "Names an amount");
    notice.setReason(std::nullopt);
    EXPECT_TRUE(notice.clash());
    EXPECT_EQ(notice.tooltip(), list::clashTooltip(clashAtNine(std::nullopt)));
}

TEST_F(SendNoticeTest, EachPulseWashesItOnceAndAClockTickRedrawsNothing) {
    notice.setReason(q("Names an amount"));
    QSignalSpy pulses(&notice, &SendNoticeView::pulsed);
    QSignalSpy changes(&notice, &SendNoticeView::changed);
    body.pulseLook();
    body.pulseLook();
    // Two pulses in a row stay two signals and are not merged into one.
    EXPECT_EQ(pulses.count(), 2);
    coreState(model).setLookFirstPressed(LookFirstPress{q("c"), world.clock.now()});
    // Counted after the press, which may itself announce a change. The two seconds that follow
    // stay inside the window, so the reminder's text does not alter.
    const int afterPress = int(changes.count());
    world.clock.advance(1);
    world.clock.advance(1);
    EXPECT_EQ(changes.count(), afterPress) << "the text stays the same each second";
}

} // namespace
} // namespace brx
