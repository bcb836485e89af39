/*
 * Builds the inputs for the sample process's known answers out of the live model and turns them
 * into those answers. Promise groups give the owed and handed-off items, headings are worked out
 * over the owed items and the sample asks together, and one meeting is told with whatever its plan
 * provides. Nothing is cached here, so a second call reads the model again.
 */
#include "chat/ChatHubSamples.h"

#include "chat/ChatHub.h"
#include "model/AgentsState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "model/records/Today.h"
#include <optional>
#include <vector>

namespace brx::chat {

// Takes the first group of the direction and ignores later ones; with no match the list is empty,
// so callers need no check.
static std::vector<Loop> firstGroup(const std::vector<PromiseLens::Group>& groups, PromiseLens::Direction direction) {
    for (const PromiseLens::Group& group : groups)
        if (group.direction == direction) return group.loops;
    return {};
}

SampleListInputs sampleListInputs(AppModel& model) {
    SampleListInputs in;
    const std::vector<PromiseLens::Group>& groups = promiseGroups(model);
    in.owed = firstGroup(groups, PromiseLens::Direction::youOwe);
    in.handedOff = firstGroup(groups, PromiseLens::Direction::handedOff);
    // A copy, so in.owed stays as it is while the asks are added behind it and both get headings
    // in one call.
    std::vector<Loop> headed = in.owed;
    for (Loop& ask : sampleAgentAsks(in.handedOff)) headed.push_back(std::move(ask));
    for (const auto& [id, heading] : groupHeadings(headed)) in.headings.insert(id, heading);

    std::optional<Meeting> meeting = day::nextMeetingToday(model);
    if (!meeting) meeting = day::meetingUnderWay(model);
    if (meeting) {
        SampleListInputs::Meeting told{meeting->title, shortTimeText(meeting->start), {}, std::nullopt, {}};
        if (const auto& plan = agentsState(model).chats().sampleMeetingPlan) {
            SampleMeetingPlan planned = plan(model, *meeting);
            told.planItems = std::move(planned.planItems);
            told.glanceText = std::move(planned.glanceText);
            for (Loop& loop : planned.meetingItems)
                if (loop.kind == LoopKind::followUp && loop.status == LoopStatus::open)
                    told.theirItems.push_back(std::move(loop));
        }
        in.meeting = std::move(told);
    }
    return in;
}

ChatSampleAnswers sampleListAnswers(AppModel& model) { return sampleListAnswers(sampleListInputs(model)); }

} // namespace brx::chat
