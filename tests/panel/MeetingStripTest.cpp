// The meeting strip: its countdown words, its spoken minutes and which open
// items it shows.
#include "panel/MeetingStrip.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

TEST(MeetingStrip, CountdownWordsAndSpokenMinutes) {
    struct Case {
        qint64 seconds;
        const char* words;
        const char* label;
    };
    const Case cases[] = {
        {45, "in 45 sec", "Sync starts in 0 minutes"},  {59, "in 59 sec", "Sync starts in 0 minutes"},
        {60, "in 1 min", "Sync starts in 1 minutes"},   {90, "in 2 min", "Sync starts in 1 minutes"},
        {1, "in 1 sec", "Sync starts in 0 minutes"},    {0, "starting", "Sync starts in 0 minutes"},
        {-30, "starting", "Sync starts in 0 minutes"},  {-59, "starting", "Sync starts in 0 minutes"},
        {-60, "started 1 min ago", "Sync starts in 0 minutes"},
        {-300, "started 5 min ago", "Sync starts in 0 minutes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list::meetingCountdownText(c.seconds), q(c.words)) << c.seconds;
        EXPECT_EQ(list::meetingStripLabel(q("Sync"), c.seconds), q(c.label)) << c.seconds;
    }
}

Loop stripLoop(const char* id, Loop::Kind kind, const char* title) {
    Loop l;
    l.id = q(id);
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = q(title);
    l.counterpart = q("Dana Whitfield");
    return l;
}

TEST(MeetingStrip, RemindersFirstAndTwoItemsAtMost) {
    const std::vector<list::MeetingStripItem> items = list::meetingStripItems(
        {stripLoop("a", Loop::Kind::reply, "Budget for the launch"),
         stripLoop("b", Loop::Kind::followUp, "Signed contract"),
         stripLoop("c", Loop::Kind::reminder, "Ask about hiring"),
         stripLoop("d", Loop::Kind::reminder, "QA plan")});
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].id, q("c"));
    EXPECT_EQ(items[0].text, q("Bring up with Dana: ask about hiring"));
    EXPECT_EQ(items[0].symbol, q("bubble.left"));
    EXPECT_TRUE(items[0].sea);
    // The second letter upper case keeps the first as it is.
    EXPECT_EQ(items[1].text, q("Bring up with Dana: QA plan"));

    const std::vector<list::MeetingStripItem> two = list::meetingStripItems(
        {stripLoop("a", Loop::Kind::reply, "Budget for the launch"),
         stripLoop("b", Loop::Kind::followUp, "Signed contract")});
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[0].text, q("You owe Dana: budget for the launch"));
    EXPECT_EQ(two[0].symbol, q("arrow.up.right"));
    EXPECT_FALSE(two[0].sea);
    EXPECT_EQ(two[1].text, q("Waiting on Dana: signed contract"));
    EXPECT_EQ(two[1].symbol, q("arrow.down.left"));
}

TEST(MeetingStrip, ViewOfAMeetingWithItsPeopleAndCall) {
    AppModel model;
    const Timestamp now{800000000};
    model.core().exactNow = now;
    Loop mine = stripLoop("gmail:1", Loop::Kind::reply, "Budget");
    mine.counterpartEmail = q("dana@acme.com");
    Loop other = stripLoop("gmail:2", Loop::Kind::reply, "Lunch");
    other.counterpartEmail = q("sam@elsewhere.com");
    model.core().setLoops({mine, other});
    Meeting meeting;
    meeting.id = q("m1");
    meeting.title = q("Sync");
    meeting.start = now + 90;
    meeting.attendees = {{q("Dana"), q("Dana@Acme.com"), std::nullopt, false}};

    MeetingStripView view(model, meeting, false);
    EXPECT_EQ(view.countdown(), q("in 2 min"));
    EXPECT_EQ(view.label(), q("Sync starts in 1 minutes"));
    EXPECT_TRUE(view.ticking());
    ASSERT_EQ(view.items().size(), 1);
    EXPECT_FALSE(view.hasJoin());

    meeting.joinURL = Url{q("https://meet.example.com/abc")};
    EXPECT_TRUE(MeetingStripView(model, meeting, false).hasJoin());
}

} // namespace
} // namespace brx
