// The meeting strip: its countdown words, its spoken minutes, which open
// items and which shared file it shows, and the reads it starts.
#include "panel/MeetingStrip.h"

#include "day/NextMeetingRow.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::q;

// Checks the strip from its pure functions up to the live view. The first tests give fixed seconds
// and loops to the countdown, label and item functions. The later ones build a view over a model
// whose exactNow is set beforehand, since the countdown is the meeting's start measured against
// that clock. The last test swaps the process-wide read hook, so it has to put the former one back
// when it ends.
TEST(MeetingStrip, CountdownWordsAndSpokenMinutes) {
    struct Case {
        qint64 seconds;
        const char* words;
        const char* label;
    };
    // The words round minutes up and the label rounds them down: 90 seconds reads "in 2 min" but
    // is spoken as 1 minutes. Below 60 seconds the words count seconds, from 0 to -59 they say
    // "starting", and -60 is the first "started 1 min ago". The label stays at 0 once the start
    // has passed.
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

// The counterpart has a full name because the item texts are expected to shorten it to "Dana". No
// address is set here; the view test adds one where it matters.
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
    // The reminders stand last in the input and still take both places, in their own order, so the
    // reply and the follow-up drop out.
    const std::vector<list::MeetingStripItem> items = list::meetingStripItems(
        {stripLoop("a", Loop::Kind::reply, "Budget for the launch"),
         stripLoop("b", Loop::Kind::followUp, "Signed contract"),
         stripLoop("c", Loop::Kind::reminder, "Ask about hiring"),
         stripLoop("d", Loop::Kind::reminder, "QA plan")});
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].id, q("c"));
    // The title's first letter goes to lower case because it now stands inside a sentence.
    EXPECT_EQ(items[0].text, q("Bring up with Dana: ask about hiring"));
    EXPECT_EQ(items[0].symbol, q("bubble.left"));
    EXPECT_TRUE(items[0].sea);
    // The second letter upper case keeps the first as it is.
    EXPECT_EQ(items[1].text, q("Bring up with Dana: QA plan"));

    // Without reminders the input order holds, and the loop's kind picks both the wording and the
    // symbol.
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
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    const Timestamp now{800000000};
    coreState(model).exactNow = now;
    Loop mine = stripLoop("gmail:1", Loop::Kind::reply, "Budget");
    mine.counterpartEmail = q("dana@acme.com");
    Loop other = stripLoop("gmail:2", Loop::Kind::reply, "Lunch");
    other.counterpartEmail = q("sam@elsewhere.com");
    coreState(model).setLoops({mine, other});
    Meeting meeting;
    meeting.id = q("m1");
    meeting.title = q("Sync");
    // 90 seconds ahead is where the two roundings differ, so the view must pass the same seconds
    // to both functions.
    meeting.start = now + 90;
    meeting.attendees = {{q("Dana"), q("Dana@Acme.com"), std::nullopt, false}};

    MeetingStripView view(model, meeting, false);
    EXPECT_EQ(view.countdown(), q("in 2 min"));
    EXPECT_EQ(view.label(), q("Sync starts in 1 minutes"));
    EXPECT_TRUE(view.ticking());
    ASSERT_EQ(view.items().size(), 1);
    EXPECT_FALSE(view.hasJoin());

    meeting.joinURL = Url{q("https://meet.example.com/abc")};
    // A new view is built because the first one was given the meeting before it had a join
    // address.
    EXPECT_TRUE(MeetingStripView(model, meeting, false).hasJoin());
}

TEST(MeetingStrip, TheFirstSharedFileShowsAsItArrivesAndTheReadsStartOncePerStrip) {
    std::vector<QString> read; // the meeting of each read started
    std::optional<CancelToken> token;
    // The hook is shared by the whole process. Without the restore at the end, later tests would
    // call a lambda whose captured locals are gone.
    MeetingRowWork::Reads kept = MeetingRowWork::reads();
    // This reader notes the meeting and the token and brings no files, so whatever the view shows
    // later comes from the test's own calls on the day state.
    MeetingRowWork::reads() = [&](AppModel&, Meeting meeting, CancelToken cancel) -> QCoro::Task<> {
        read.push_back(meeting.id);
        token = cancel;
        co_return;
    };
    {
        // The model and the view live in this inner block, so both are gone before the hook is put
        // back.
        OwnedModel modelOwned;
        AppModel& model = *modelOwned;
        coreState(model).exactNow = Timestamp{800000000};
        Meeting meeting;
        meeting.id = q("m1");
        meeting.title = q("Sync");
        meeting.start = coreState(model).exactNow + 600;
        meeting.attendees = {{q("Dana"), q("Dana@Acme.com"), std::nullopt, false}};
        // Held by pointer so that the test can destroy the view midway and then look at its token.
        auto view = std::make_unique<MeetingStripView>(model, meeting, false);
        EXPECT_EQ(read, std::vector<QString>{q("m1")});
        EXPECT_FALSE(view->hasFile());
        EXPECT_EQ(view->fileText(), QString());

        int changes = 0;
        // Connected after construction, so the count covers the later changes alone.
        QObject::connect(view.get(), &MeetingStripView::changed, [&] { ++changes; });
        const DriveFile older{q("f1"), q("Old sheet"), q("application/vnd.google-apps.spreadsheet"),
                              Url{q("https://docs.google.com/spreadsheets/d/1")}, Timestamp{799000000}};
        // This file is 100000 seconds old and the other 1000000, yet it comes second in the list,
        // so taking the first entry would show the wrong one. The tags in its name must come
        // through as plain characters.
        const DriveFile newer{q("f2"), q("Plan <b>v2</b>"), q("application/vnd.google-apps.document"),
                              Url{q("https://docs.google.com/document/d/2")}, Timestamp{799900000}};
        // The key is the lower-case address while the attendee's is mixed case. The one assignment
        // must give one signal, though it brings two files.
        dayState(model).setSharedForMeeting({{q("dana@acme.com"), {older, newer}}});
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(view->hasFile());
        EXPECT_EQ(view->fileText(), q("Plan <b>v2</b> · Google Doc"));
        // Files shared with someone outside the meeting are not its.
        dayState(model).setSharedForMeeting({{q("sam@elsewhere.com"), {newer}}});
        EXPECT_FALSE(view->hasFile());
        ASSERT_TRUE(token);
        EXPECT_FALSE(token->isCancelled());
        // Destroying the view must cancel its read, or the read could go on for a strip that no
        // longer exists.
        view.reset();
        EXPECT_TRUE(token->isCancelled());
        // Two changes of the shared files have passed since construction, and neither may start
        // another read.
        EXPECT_EQ(read.size(), 1u);
    }
    MeetingRowWork::reads() = kept;
}

} // namespace
} // namespace brx
