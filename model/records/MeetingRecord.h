#pragma once

// A recorded meeting: its title, times, people, transcript turns, the user's
// notes and the written-up summary, with the transcript's text form.
// Still missing: the other text forms of a record (copying, summary
// reading).

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>
#include <vector>

namespace brx {

enum class MeetingSpeaker { you, them };
BRX_ENUM(MeetingSpeaker, "you", "them")

struct MeetingTurn {
    // `start` and `end`: seconds from the start of the recording.
#define BRX_MEETINGTURN_FIELDS(F) F(MeetingSpeaker, speaker) F(double, start) F(double, end) F(QString, text)
    BRX_FIELDS(BRX_MEETINGTURN_FIELDS)
};
BRX_RECORD(MeetingTurn)

struct MeetingPerson {
#define BRX_MEETINGPERSON_FIELDS(F)                                                                          \
    F(QString, name) F(QString, email) F(std::optional<QString>, answer) F(std::optional<bool>, organizes)
    BRX_FIELDS(BRX_MEETINGPERSON_FIELDS)
};
BRX_RECORD(MeetingPerson)

struct MeetingSummarySection {
#define BRX_MEETINGSUMMARYSECTION_FIELDS(F) F(QString, heading) F(TextList, points)
    BRX_FIELDS(BRX_MEETINGSUMMARYSECTION_FIELDS)
};
BRX_RECORD(MeetingSummarySection)

using MeetingPeople = std::vector<MeetingPerson>;
using MeetingTurns = std::vector<MeetingTurn>;
using MeetingSummary = std::vector<MeetingSummarySection>;

struct MeetingRecord {
#define BRX_MEETINGRECORD_FIELDS(F)                                                                          \
    F(QString, id)                                                                                           \
    F(QString, title)                                                                                        \
    F(Timestamp, start)                                                                                      \
    F(Timestamp, end)                                                                                        \
    F(MeetingPeople, attendees)                                                                              \
    F(MeetingTurns, turns)                                                                                   \
    F(std::optional<bool>, promisesRead)                                                                     \
    F(std::optional<QString>, notes)                                                                         \
    F(std::optional<MeetingSummary>, summary)                                                                \
    F(std::optional<bool>, confirmedByMe)
    BRX_FIELDS(BRX_MEETINGRECORD_FIELDS)

    // One line per turn, "You: " or "Them: " by speaker and the turn's text,
    // joined with line feeds; empty for no turns.
    static QString transcriptText(const MeetingTurns& turns);
    // What a search looks through: the title, the notes, the attendees'
    // names and addresses and the transcript's turns, one a line, lower-cased.
    static QString searchText(const MeetingRecord& record);
};
BRX_RECORD(MeetingRecord)

} // namespace brx

