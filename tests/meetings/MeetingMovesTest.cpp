#include "meetings/MeetingMoves.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "state/Snapshot.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::meetingMovesTest {
namespace {

using test::q;

const QTimeZone kZone("America/New_York");
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);
// Tuesday 12 May 2026, 08:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778587200);

Meeting meeting(const char* id, double startsIn, const char* title = "Sync") {
    Meeting m;
    m.id = q(id);
    m.title = q(title);
    m.start = kNow + startsIn;
    m.end = m.start + 1800.0;
    return m;
}

// Moves across passes and a restart: a first sight records no move; moved
// twice the move keeps its first start with the latest time noticed; back
// where it was, the move goes; an ended meeting is not looked at.
TEST(MeetingMoves, MovesAcrossPassesAndARestart) {
    auto model = makeModel(test::modelEnv());
    test::setNow(*model, kNow);
    meetings::noticeMeetingMoves(*model, {meeting("a", 7200)});
    EXPECT_TRUE(dayState(*model).meetingMoves().empty());
    EXPECT_EQ(dayState(*model).meetingStarts.at(q("a")), kNow + 7200.0);

    test::setNow(*model, kNow + 60.0);
    meetings::noticeMeetingMoves(*model, {meeting("a", 10800)});
    ASSERT_EQ(dayState(*model).meetingMoves().count(q("a")), 1u);
    EXPECT_EQ(dayState(*model).meetingMoves().at(q("a")), (MeetingMove{kNow + 7200.0, kNow + 60.0}));

    // Saved and read back by a new run.
    const Snapshot saved = makeSnapshot(*model);
    model = makeModel(test::modelEnv());
    applySnapshot(*model, saved);
    test::setNow(*model, kNow + 120.0);
    meetings::noticeMeetingMoves(*model, {meeting("a", 14400)});
    EXPECT_EQ(dayState(*model).meetingMoves().at(q("a")), (MeetingMove{kNow + 7200.0, kNow + 120.0}));
    EXPECT_EQ(meetings::movedNote(*model, meeting("a", 14400), kLocale, kZone), q("Moved from 10:00\u202FAM"));

    test::setNow(*model, kNow + 180.0);
    meetings::noticeMeetingMoves(*model, {meeting("a", 7200)});
    EXPECT_TRUE(dayState(*model).meetingMoves().empty());

    // Ended: a changed start is not noticed.
    test::setNow(*model, kNow + 20000.0);
    meetings::noticeMeetingMoves(*model, {meeting("a", 9000)});
    EXPECT_TRUE(dayState(*model).meetingMoves().empty());
    EXPECT_EQ(dayState(*model).meetingStarts.at(q("a")), kNow + 7200.0);
}

// A start exactly a day old is forgotten with its move; a move noticed
// 64,799 s ago is recent, 64,800 s ago not; another day's old start shows
// its weekday.
TEST(MeetingMoves, WhatIsForgottenAndWhatIsRecent) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kNow);
    dayState(model).meetingStarts = {{q("old"), kNow - 86400.0}, {q("kept"), kNow - 86399.0}};
    dayState(model).setMeetingMoves({{q("old"), MeetingMove{kNow - 90000.0, kNow - 100.0}},
                                     {q("kept"), MeetingMove{kNow - 86400.0 * 2, kNow - 64799.0}}});
    meetings::noticeMeetingMoves(model, {});
    EXPECT_FALSE(dayState(model).meetingStarts.contains(q("old")));
    EXPECT_FALSE(dayState(model).meetingMoves().contains(q("old")));
    Meeting kept = meeting("kept", -86399.0);
    EXPECT_TRUE(meetings::wasMovedRecently(model, kept));
    test::setNow(model, kNow + 1.0);
    EXPECT_FALSE(meetings::wasMovedRecently(model, kept));
    EXPECT_EQ(meetings::movedNote(model, kept, kLocale, kZone), q("Moved from Sun 8:00\u202FAM"));
    EXPECT_EQ(meetings::movedNote(model, meeting("none", 0), kLocale, kZone), std::nullopt);
}

} // namespace
} // namespace brx::meetingMovesTest
