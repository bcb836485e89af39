#pragma once

// The list of the Meeting notes page, worked out afresh on every draw: the
// coming-up days and the shown day's meetings, the meeting being recorded
// or written up, today's ended meetings and the recordings of earlier days
// by day, with the two searches and the keyboard order of the rows.
//
// Row identifiers: "up:" and a coming-up meeting's id; "live"; an ended
// meeting's id (its record's, else "ended:" and its title key); a
// recording's id.

#include "windows/pages/MeetingRows.h"
#include "windows/pages/ProductHomes.h"

#include <QStringList>
#include <map>

namespace brx::windows {

struct MeetingListRows {
    std::vector<Timestamp> comingUpDays = {};
    // None exactly when nothing is coming up.
    std::optional<Timestamp> comingUpDay = {};
    std::vector<Meeting> comingUp = {};
    std::vector<EndedMeeting> earlier = {};
    std::map<Timestamp, std::vector<MeetingRecord>> before = {};
    // The day sections, newest first.
    std::vector<Timestamp> days = {};
    QStringList order = {};
};

// What the list is made of.
struct MeetingListInputs {
    // The coming-up meetings (comingUp of the model), soonest first.
    std::vector<Meeting> comingUp = {};
    // The stored records, newest start first.
    std::vector<MeetingRecord> records = {};
    // The meetings that ended today, before the search.
    std::vector<EndedMeeting> endedToday = {};
    QString search = {};
    std::optional<Timestamp> chosenDay = {};
    bool live = false;
    Timestamp now = {};
    Calendar calendar = Calendar::current();
};
MeetingListRows meetingListRows(const MeetingListInputs& in);

// A record's words for the search: title, notes, attendees, what was said
// and the summary, lower-cased.
// Still missing: the meeting store's own search text, cached per record;
// until it has one it is made here on each ask.
QString meetingSearchText(const MeetingRecord& record);
// Every word of the search (split at white space) is in the record's words.
bool recordMatchesSearch(const MeetingRecord& record, const QString& search);
// An ended meeting with a record: as its record. Without one: its title
// holds the whole search phrase, in any letter case.
bool endedMatchesSearch(const EndedMeeting& meeting, const QString& search);

// While notes are taken or a write-up is not saved yet: the meeting's title.
std::optional<QString> liveMeetingTitle(const MeetingRecorder::State& state);
// The model's calendar meetings: its own, then each account's latest read.
std::vector<Meeting> calendarMeetings(const AppModel& model);
// The meetings that ended today, of the records and the model.
std::vector<EndedMeeting> endedToday(const AppModel& model, const std::vector<MeetingRecord>& records);

} // namespace brx::windows
