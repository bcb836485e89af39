#include "meetings/OpenMeeting.h"

#include "foundation/Timestamp.h"
#include "meetings/MeetingRecorder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/ProductHome.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::openMeetingTest {
namespace {

using meetings::MeetingRecorder;
using test::q;
using C = MeetingRecorder::State::Case;

// With an id or none: a shown "ready" goes, the people page closes and the
// meetings page is asked for the id, shown as every home is; a recording
// is left as it is.
TEST(OpenMeeting, DismissesReadyClosesPeopleAndAsksTheMeetingsPage) {
    struct Case {
        const char* name;
        MeetingRecorder::State before;
        std::optional<QString> id;
        C after;
    };
    const MeetingRecorder::State ready{C::ready, q("Design review"), {}, q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11")};
    const MeetingRecorder::State recording{C::recording, q("Standup"), Timestamp{800000000}};
    const Case cases[] = {
        {"ready, no id", ready, std::nullopt, C::idle},
        {"ready, its record", ready, ready.id, C::idle},
        {"recording", recording, q("0b8e4a4e-93a6-4a57-8f5f-0c4a5b7f2d22"), C::recording},
    };
    for (const Case& c : cases) {
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        listState(model).setPeopleOpen(true);
        listState(model).setProductHome(ProductHome::voice);
        MeetingRecorder& recorder = MeetingRecorder::shared();
        recorder.setState(c.before);
        meetings::openMeeting(model, c.id);
        EXPECT_EQ(recorder.state().which, c.after) << c.name;
        EXPECT_FALSE(listState(model).peopleOpen()) << c.name;
        EXPECT_EQ(listState(model).meetingToOpen(), c.id) << c.name;
        EXPECT_EQ(listState(model).productHome(), ProductHome::meetings) << c.name;
        // Through the one way homes change: the visit is seen and reported.
        EXPECT_EQ(coreState(model).prefs().productsSeen, TextList{q("meetings")}) << c.name;
        ASSERT_EQ(usageTracked(model).size(), 1u) << c.name;
        EXPECT_EQ(usageTracked(model)[0].name, q("product_viewed")) << c.name;
        recorder.setState({});
    }
}

} // namespace
} // namespace brx::openMeetingTest
