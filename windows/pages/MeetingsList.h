#pragma once

// The list of the Meeting notes page, worked out afresh on every draw: the
// coming-up days and the shown day's meetings, the meeting being recorded
// or written up, today's ended meetings and the recordings of earlier days
// by day, with the two searches and the keyboard order of the rows.
//
// Row identifiers: "up:" and a coming-up meeting's id; "live"; an ended
// meeting's id (its record's, else "ended:" and its title key); a
// recording's id.

#include "ui/FollowingRows.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/ProductHomes.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <map>

namespace brx::windows {

// A stored record as the list shows it.
struct MeetingListRecord {
    QString id;
    QString title;
    Timestamp start;
    friend bool operator==(const MeetingListRecord&, const MeetingListRecord&) = default;
};

struct MeetingListRows {
    std::vector<Timestamp> comingUpDays = {};
    // None exactly when nothing is coming up.
    std::optional<Timestamp> comingUpDay = {};
    std::vector<Meeting> comingUp = {};
    std::vector<EndedMeeting> earlier = {};
    std::map<Timestamp, std::vector<MeetingListRecord>> before = {};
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
    // The ids of the stored records whose search text (kept by the store,
    // with notes and transcript) holds every word of the search; none while
    // the store's answer is on its way, when a record's own fields are
    // searched.
    std::optional<QSet<QString>> matchingRecords = {};
    std::optional<Timestamp> chosenDay = {};
    bool live = false;
    Timestamp now = {};
    Calendar calendar = Calendar::current();
};
MeetingListRows meetingListRows(const MeetingListInputs& in);

// The words of a search: split at white space, lower-cased.
QStringList meetingSearchWords(const QString& search);
// Every word of the search (split at white space) is in the record's search
// text (MeetingRecord::searchText) made of the fields it has; the list asks
// the store for the text it keeps of each whole record
// (MeetingListInputs::matchingRecords).
bool recordMatchesSearch(const MeetingRecord& record, const QString& search);
bool recordMatchesWords(const MeetingRecord& record, const QStringList& words);
// An ended meeting with a record: as its record. Without one: its title
// holds the whole search phrase, in any letter case.
bool endedMatchesSearch(const EndedMeeting& meeting, const QString& search);

// The day sections of the Meeting notes list as a list model, for a list
// view that makes only the rows on screen: each row a day's heading or one
// of its meetings. The rows follow each fresh list by id, so the view keeps
// its rows and scrolling while the list stays the same; a list mostly new
// (the records arriving, a search typed) comes as one reset. A stored
// record's time of day is worked out when its row is first drawn.
struct MeetingSectionRow {
    // The row identifier above; a heading's is "day:" and its day.
    QString id;
    // A heading's words; empty for a meeting.
    QString heading;
    QString title;
    // The trailing words, or the time of day of `at` when that is set, or
    // the timer counting up from `since` when that is set.
    QString trailing;
    std::optional<Timestamp> at;
    std::optional<Timestamp> since;
    QString secondLine;
    bool recording = false;
    bool selected = false;
    friend bool operator==(const MeetingSectionRow&, const MeetingSectionRow&) = default;
};

class MeetingSectionList : public FollowingRows<MeetingSectionRow> {
    Q_OBJECT

  public:
    enum Role {
        isHeadingRole = Qt::UserRole + 1,
        headingRole,
        rowIdRole,
        titleRole,
        trailingRole,
        secondLineRole,
        recordingRole,
        selectedRole,
    };
    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `fresh`.
    void show(std::vector<MeetingSectionRow> fresh);
    // Marks the row `id` selected and no other.
    void select(const std::optional<QString>& id);
    // The moment the timers count to: a row with `since` redraws its
    // trailing words when their text moves.
    void setNow(Timestamp now);
    // The trailing words of row `row` as drawn.
    QString trailingText(int row) const;
    // The row of the identifier, or -1.
    Q_INVOKABLE int rowOf(const QString& id) const;

  private:
    // The time-of-day texts made so far, by moment.
    mutable QHash<double, QString> times_;
    Timestamp now_{};
};


// While notes are taken or a write-up is not saved yet: the meeting's title.
std::optional<QString> liveMeetingTitle(const MeetingRecorder::State& state);
// The model's calendar meetings: its own, then each account's latest read.
std::vector<Meeting> calendarMeetings(const AppModel& model);
// The meetings that ended today, of the records and the model.
std::vector<EndedMeeting> endedToday(const AppModel& model, const std::vector<MeetingRecord>& records);

} // namespace brx::windows
