#pragma once

// A recorded meeting: its title, times, people, transcript turns, the user's
// notes and the written-up summary, with its text forms and the merge of the
// two sides of a call. JSON keys are the field names; optional fields are
// left out when absent; dates are seconds since 2001-01-01 00:00:00 UTC.
// `promisesAnswer` keeps the AI's answer about the call's commitments from
// before any card was raised from it, so that a reading cut short reads the
// same answer again instead of asking anew.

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
    F(std::optional<bool>, confirmedByMe)                                                                    \
    F(std::optional<QString>, promisesAnswer)
    BRX_FIELDS(BRX_MEETINGRECORD_FIELDS)

    // One line per turn, "You: " or "Them: " by speaker and the turn's text,
    // joined with line feeds; empty for no turns.
    static QString transcriptText(const MeetingTurns& turns);
    // What a search looks through: the title, the notes, the attendees'
    // names (not their addresses), the turns' texts and every summary
    // section's heading and points, joined with spaces, lower-cased.
    static QString searchText(const MeetingRecord& record);
    // The sections of a written-up summary: a line starting with "#" starts
    // a section headed by the rest; a line starting with "- ", "* " or "• "
    // is a point of the last section ("Summary" when none was started).
    // Other lines are ignored, and sections without points dropped.
    static MeetingSummary summarySections(QStringView text);
    // The text the user copies from a meeting: the title, the summary's
    // sections with "- " points, "Your notes" when there are notes, then the
    // user's commitments ("You said you'd do") and the others'
    // ("They said they'd do"); blocks apart by one blank line.
    static QString copyText(const MeetingRecord& record, const TextList& yours, const TextList& theirs);
    // The two sides of a call as one transcript. The microphone hears the
    // call too, so a microphone turn of at least three words is dropped when
    // 70 % of its words (each occurrence counted) are in one call turn that
    // overlaps it within 2 s. The call's turns all stay; the result is in
    // order of start, a microphone turn first at an equal start.
    static MeetingTurns mergeTracks(const MeetingTurns& you, const MeetingTurns& them);
};
BRX_RECORD(MeetingRecord)

// Newest first: `a` started later than `b` (a stable sort keeps records of
// one start in their order).
inline bool recordingOrder(const MeetingRecord& a, const MeetingRecord& b) { return a.start > b.start; }

} // namespace brx

