#pragma once

// The one builder of a meeting's brief: who is coming with what is open
// with each of them, and what was said last time. The where-you-are panel's
// card and the Meeting notes page's brief both read a brief through it; they
// differ only in the line shown for someone with nothing open and in which
// lines of the notes they keep (MeetingBriefReading).

#include "capture/WhereYouAre.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecord.h"
#include "model/records/Person.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {
class MeetingStore;
} // namespace brx::meetings

namespace brx::windows {

struct MeetingBriefReading {
    // The line on the last exchange with an attendee who has nothing open
    // (the attendee, and the person made of them); none leaves them out.
    std::function<std::optional<QString>(const Meeting::Attendee&, const Person&)> lastLine;
    // The lines a brief keeps of the meeting's own notes text.
    std::function<std::vector<QString>(const QString&)> noteLines;
    // The recorded meetings earlier notes may come from; none: the brief
    // looks for none.
    const std::vector<MeetingRecord>* earlier = nullptr;
};

// How the where-you-are panel reads a brief: the user's last reply to the
// person, two bullet lines of the notes, and the panel's earlier records.
MeetingBriefReading panelBriefReading(const AppModel& model);

// The brief of `meeting`: one entry per attendee with open items (the first
// three, weighed by all of them) or, with none, a last-exchange line; the
// three that weigh most, equal weights in the invitation's order. The notes
// are the meeting's own ("meeting:" and its id, when found), else those of
// the last earlier recorded meeting with one of its people, which
// `notesFrom` then names. None when it has neither people nor notes.
std::optional<MeetingBrief> meetingBrief(const AppModel& model, const Meeting& meeting,
                                         const MeetingBriefReading& reading);

// The store of recorded meetings the panel's briefs read earlier notes from
// (the one the main window keeps); null while there is none. Its owner
// clears it before the store goes.
void setBriefRecords(meetings::MeetingStore* store);
// Clears the store when it is still `store`.
void clearBriefRecords(const meetings::MeetingStore* store);
// Reads, on the store's worker, the last earlier recorded meeting with one
// of `meeting`'s people, whole, into the panel's earlier records (nothing
// when there is none), unless that meeting's read is under way or done.
void readEarlierRecord(const Meeting& meeting);

// The entry the ask palette shows for `person`: the first three open items
// with them and, whatever the items, the line on the user's last reply.
MeetingBrief::Entry personEntry(const AppModel& model, const Person& person);
// Two bullet lines of the notes kept for `person` (under "person:" and the
// lower-case address, else the lower-case name), when found; none for a
// company.
std::vector<QString> personNoteLines(const AppModel& model, const Person& person);

} // namespace brx::windows
