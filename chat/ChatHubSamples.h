#pragma once

// The demo's three known answers, made from the model's own list and day at
// the moment a sample process is made.

#include "chat/ChatSamples.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::chat {

// What today's plan holds for a meeting: the items of its section, the text
// of the plan's meeting glance, and the open items of the meeting's people.
struct SampleMeetingPlan {
    std::vector<Loop> planItems;
    std::optional<QString> glanceText;
    std::vector<Loop> meetingItems;
};

// The inputs of the known answers, read from the model (main thread only).
// The promise groups and headings are the model's; the meeting is the next
// one today, else the one under way; its plan comes from the hub's
// `sampleMeetingPlan` (nothing when it is not set). Of the meeting's items
// only the open follow-ups are kept.
SampleListInputs sampleListInputs(AppModel& model);
ChatSampleAnswers sampleListAnswers(AppModel& model);

} // namespace brx::chat
