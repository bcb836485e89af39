#pragma once

// What one meeting settled, by the user's meeting notes.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <vector>

namespace brx {

struct MeetingFindings {
    // One thing the meeting settled and who it was for, as the notes say.
    struct Outcome {
#define BRX_MEETINGFINDINGS_OUTCOME_FIELDS(F) F(QString, person) F(QString, what)
        BRX_FIELDS(BRX_MEETINGFINDINGS_OUTCOME_FIELDS)
    };
    using OutcomeList = std::vector<Outcome>;

    // `attendees`: the other attendees' addresses, lowercased, sorted, no repeats.
#define BRX_MEETINGFINDINGS_FIELDS(F)                                                                        \
    F(QString, title)                                                                                        \
    F(Timestamp, start)                                                                                      \
    F(Timestamp, end)                                                                                        \
    F(TextList, attendees)                                                                                   \
    F(MeetingFindings::OutcomeList, settled)
    BRX_FIELDS(BRX_MEETINGFINDINGS_FIELDS)
};
BRX_RECORD(MeetingFindings::Outcome)
BRX_RECORD(MeetingFindings)

} // namespace brx
