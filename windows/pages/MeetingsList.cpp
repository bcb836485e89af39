/*
 * Works out what the meeting list shows and feeds its day sections to the view as a list model.
 * meetingListRows takes everything from its inputs, the time and calendar included: it settles the
 * coming-up day, filters by search, groups records by day and ends with the keyboard order of the
 * row ids. MeetingSectionList holds rows built by its caller: show brings in a new set, while
 * select and setNow touch the present ones and signal just the role that changed. Trailing words
 * are made on demand from the moment last given to setNow and a cache of times.
 */
#include "windows/pages/MeetingsList.h"

#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/EventTimes.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/CalendarRead.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecord.h"
#include "ui/RowKeys.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

QStringList meetingSearchWords(const QString& search) {
    if (search.trimmed().isEmpty())
        return {};
    return whiteSpaceWords(lowercased(search));
}

bool recordMatchesSearch(const MeetingRecord& record, const QString& search) {
    return recordMatchesWords(record, meetingSearchWords(search));
}

bool recordMatchesWords(const MeetingRecord& record, const QStringList& words) {
    if (words.isEmpty())
        return true;
    const QString text = MeetingRecord::searchText(record);
    // Words match as pieces and in any order, so "plan ann" finds "annual planning". The
    // comparison heeds letter case and meetingSearchWords gives lower-case words, so the text must
    // be lower case too.
    return std::all_of(words.begin(), words.end(), [&text](const QString& word) { return text.contains(word); });
}

bool endedMatchesSearch(const EndedMeeting& meeting, const QString& search) {
    if (meeting.record)
        return recordMatchesSearch(*meeting.record, search);
    // Unlike the word search for records, the phrase must appear unbroken: "team sync" does not
    // find "Sync with team".
    const QString phrase = search.trimmed();
    return phrase.isEmpty() || keyFold(meeting.title).contains(keyFold(phrase));
}

std::optional<QString> liveMeetingTitle(const MeetingRecorder::State& state) {
    using C = MeetingRecorder::State::Case;
    if (state.which == C::recording || (state.which == C::writing && !state.saved))
        return state.title;
    return std::nullopt;
}

std::vector<Meeting> calendarMeetings(const AppModel& model) {
    std::vector<Meeting> all = coreState(model).meetings();
    // Accounts are appended as they stand; a meeting present in two of these lists comes out
    // twice.
    for (const auto& [account, read] : dayState(model).calendarDetailsByAccount)
        all.insert(all.end(), read.meetings.begin(), read.meetings.end());
    return all;
}

std::vector<EndedMeeting> endedToday(const AppModel& model, const std::vector<MeetingRecord>& records) {
    return endedMeetings(records, calendarMeetings(model), coreState(model).loops(),
                         coreState(model).exactNow, Calendar::current());
}

MeetingListRows meetingListRows(const MeetingListInputs& in) {
    MeetingListRows rows;
    const std::optional<Timestamp> today = startOfDayAfter(in.now, 0, in.calendar);
    // A day before today counts as today, so a meeting that began at 11:30 PM yesterday and is
    // still in the list falls under today. Where no day start can be worked out, the moment itself
    // stands in.
    const auto dayOf = [&](Timestamp t) {
        const std::optional<Timestamp> day = startOfDayAfter(t, 0, in.calendar);
        return today && day && *day < *today ? *today : day.value_or(t);
    };
    if (!in.comingUp.empty()) {
        rows.comingUpDays = comingUpDays(in.comingUp, in.now, in.calendar);
        // A chosen day holds only while it is still among the coming-up days; once its last
        // meeting is gone, the first day is shown instead.
        const bool known = in.chosenDay && std::find(rows.comingUpDays.begin(), rows.comingUpDays.end(),
                                                      *in.chosenDay) != rows.comingUpDays.end();
        rows.comingUpDay = known ? *in.chosenDay : rows.comingUpDays.front();
        for (const Meeting& meeting : in.comingUp)
            if (dayOf(meeting.start) == *rows.comingUpDay)
                rows.comingUp.push_back(meeting);
    }
    // The records come newest first, a day's together: the day of the one
    // before holds until a record starts outside it.
    const QStringList words = meetingSearchWords(in.search);
    const auto matches = [&](const MeetingRecord& record) {
        if (words.isEmpty())
            return true;
        return in.matchingRecords ? in.matchingRecords->contains(record.id) : recordMatchesWords(record, words);
    };
    std::optional<Timestamp> day, nextDay;
    for (const MeetingRecord& record : in.records) {
        // The range is half open, so a record at exactly midnight belongs to the new day. The
        // order of the records saves calendar work but is not needed for the right day: a record
        // outside the range gets its own.
        if (!day || !nextDay || !(record.start >= *day && record.start < *nextDay)) {
            day = startOfDayAfter(record.start, 0, in.calendar);
            nextDay = day ? startOfDayAfter(record.start, 1, in.calendar) : std::nullopt;
        }
        // Today's records are left out here because they reach the list through endedToday; adding
        // them would show them twice.
        if (!day || (today && *day == *today) || !matches(record))
            continue;
        rows.before[*day].push_back({record.id, record.title, record.start});
    }
    for (const EndedMeeting& meeting : in.endedToday)
        if (meeting.record ? matches(*meeting.record) : endedMatchesSearch(meeting, in.search))
            rows.earlier.push_back(meeting);
    // A day has an entry only once a matching record was put in it, so a search leaves no empty
    // sections.
    for (const auto& [day, records] : rows.before)
        rows.days.push_back(day);
    // The live meeting keeps today's section in place even when the search hides every ended
    // meeting.
    const bool todayShown = today && (in.live || !rows.earlier.empty());
    if (todayShown)
        rows.days.push_back(*today);
    std::sort(rows.days.begin(), rows.days.end(), std::greater<>());

    QStringList comingUpIds, earlierIds;
    for (const Meeting& meeting : rows.comingUp)
        comingUpIds.append(meeting.id);
    if (todayShown)
        for (const EndedMeeting& meeting : rows.earlier)
            earlierIds.append(meeting.id());
    // One id list for each earlier day, in the order of the sections. Today is passed over since
    // its rows go in separately, as the live flag and earlierIds.
    std::vector<QStringList> dayIds;
    for (Timestamp day : rows.days) {
        if (today && day == *today)
            continue;
        QStringList ids;
        for (const MeetingListRecord& record : rows.before[day])
            ids.append(record.id);
        dayIds.push_back(ids);
    }
    rows.order = meetingRowOrder(comingUpIds, in.live, earlierIds, dayIds);
    return rows;
}

QVariant MeetingSectionList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const MeetingSectionRow& row = rows_[std::size_t(index.row())];
    switch (role) {
    case isHeadingRole: return !row.heading.isEmpty();
    case headingRole: return row.heading;
    case rowIdRole: return row.id;
    case titleRole: return row.title;
    case trailingRole: return trailingText(index.row());
    case secondLineRole: return row.secondLine;
    case recordingRole: return row.recording;
    case selectedRole: return row.selected;
    default: return {};
    }
}

QHash<int, QByteArray> MeetingSectionList::roleNames() const {
    return {{isHeadingRole, "isHeading"},   {headingRole, "heading"},       {rowIdRole, "rowId"},
            {titleRole, "title"},           {trailingRole, "trailing"},     {secondLineRole, "secondLine"},
            {recordingRole, "recording"},   {selectedRole, "selected"}};
}

QString MeetingSectionList::trailingText(int index) const {
    const MeetingSectionRow& row = rows_[std::size_t(index)];
    // A running timer wins over a time of day, and that over fixed words. With since 754 seconds
    // before now_, the text is "12:34".
    if (row.since)
        return notesTimerText(now_ - *row.since);
    if (!row.at)
        return row.trailing;
    // Keyed by the moment, so rows starting at the same time share one text; it is kept until show
    // resets the list.
    auto made = times_.constFind(row.at->seconds);
    if (made == times_.constEnd())
        made = times_.insert(row.at->seconds, timeOfDayText(*row.at, QLocale(), Calendar::current().timeZone));
    return *made;
}

void MeetingSectionList::show(std::vector<MeetingSectionRow> fresh) {
    // Row by row costs a signal for each new row: when most rows are new,
    // one reset is far cheaper for the view.
    QSet<QString> present;
    present.reserve(qsizetype(rows_.size()));
    for (const MeetingSectionRow& row : rows_)
        present.insert(row.id);
    std::size_t kept = 0;
    for (const MeetingSectionRow& row : fresh)
        kept += present.contains(row.id) ? 1 : 0;
    // At least half of the fresh rows must be known to be followed one by one: with 10 fresh rows,
    // 5 known ones are enough, 4 lead to a reset. An empty fresh list over existing rows is
    // followed too.
    if (kept * 2 >= fresh.size() && !rows_.empty()) {
        follow(std::move(fresh));
        return;
    }
    QSet<QString> seen;
    seen.reserve(qsizetype(fresh.size()));
    // Ids must be unique for rowOf to find a row, so the first row of an id stays and later ones
    // are dropped.
    std::erase_if(fresh, [&seen](const MeetingSectionRow& row) {
        if (seen.contains(row.id))
            return true;
        seen.insert(row.id);
        return false;
    });
    beginResetModel();
    rows_ = std::move(fresh);
    times_.clear();
    endResetModel();
}

int MeetingSectionList::rowOf(const QString& id) const {
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[std::size_t(i)].id == id)
            return i;
    return -1;
}

void MeetingSectionList::setNow(Timestamp now) {
    const Timestamp was = now_;
    // Stored before any signal goes out, because a view answering dataChanged reads trailingText,
    // which counts to now_.
    now_ = now;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const std::optional<Timestamp>& since = rows_[std::size_t(i)].since;
        if (since && notesTimerText(was - *since) != notesTimerText(now - *since))
            emit dataChanged(index(i), index(i), {trailingRole});
    }
}

void MeetingSectionList::select(const std::optional<QString>& id) {
    for (int i = 0; i < int(rows_.size()); ++i) {
        MeetingSectionRow& row = rows_[std::size_t(i)];
        // A heading is never selected, even if its id is given. Without an id the comparison is
        // false for every row, which clears the selection.
        const bool selected = row.heading.isEmpty() && id == row.id;
        if (row.selected == selected)
            continue;
        row.selected = selected;
        emit dataChanged(index(i), index(i), {selectedRole});
    }
}

} // namespace brx::windows
