#include "windows/pages/MeetingsList.h"

#include "day/EventTimes.h"
#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/records/CalendarRead.h"
#include "ui/RowKeys.h"

#include <QRegularExpression>
#include <algorithm>

namespace brx::windows {

QString meetingSearchText(const MeetingRecord& record) {
    QStringList parts{record.title, record.notes.value_or(QString())};
    for (const MeetingPerson& person : record.attendees)
        parts.append(person.name);
    for (const MeetingTurn& turn : record.turns)
        parts.append(turn.text);
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary) {
            parts.append(section.heading);
            for (const QString& point : section.points)
                parts.append(point);
        }
    return lowercased(parts.join(u' '));
}

bool recordMatchesSearch(const MeetingRecord& record, const QString& search) {
    const QStringList words = lowercased(search).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString text = meetingSearchText(record);
    return std::all_of(words.begin(), words.end(), [&text](const QString& word) { return text.contains(word); });
}

bool endedMatchesSearch(const EndedMeeting& meeting, const QString& search) {
    if (meeting.record)
        return recordMatchesSearch(*meeting.record, search);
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
    std::vector<Meeting> all = model.core().meetings();
    for (const auto& [account, read] : model.day().calendarDetailsByAccount)
        all.insert(all.end(), read.meetings.begin(), read.meetings.end());
    return all;
}

std::vector<EndedMeeting> endedToday(const AppModel& model, const std::vector<MeetingRecord>& records) {
    return endedMeetings(records, calendarMeetings(model), model.core().loops(), model.core().exactNow,
                         Calendar::current());
}

MeetingListRows meetingListRows(const MeetingListInputs& in) {
    MeetingListRows rows;
    const std::optional<Timestamp> today = startOfDayAfter(in.now, 0, in.calendar);
    const auto dayOf = [&](Timestamp t) {
        const std::optional<Timestamp> day = startOfDayAfter(t, 0, in.calendar);
        return today && day && *day < *today ? *today : day.value_or(t);
    };
    if (!in.comingUp.empty()) {
        rows.comingUpDays = comingUpDays(in.comingUp, in.now, in.calendar);
        const bool known = in.chosenDay && std::find(rows.comingUpDays.begin(), rows.comingUpDays.end(),
                                                      *in.chosenDay) != rows.comingUpDays.end();
        rows.comingUpDay = known ? *in.chosenDay : rows.comingUpDays.front();
        for (const Meeting& meeting : in.comingUp)
            if (dayOf(meeting.start) == *rows.comingUpDay)
                rows.comingUp.push_back(meeting);
    }
    for (const MeetingRecord& record : in.records) {
        const std::optional<Timestamp> day = startOfDayAfter(record.start, 0, in.calendar);
        if (!day || (today && *day == *today) || !recordMatchesSearch(record, in.search))
            continue;
        rows.before[*day].push_back(record);
    }
    for (const EndedMeeting& meeting : in.endedToday)
        if (endedMatchesSearch(meeting, in.search))
            rows.earlier.push_back(meeting);
    for (const auto& [day, records] : rows.before)
        rows.days.push_back(day);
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
    std::vector<QStringList> dayIds;
    for (Timestamp day : rows.days) {
        if (today && day == *today)
            continue;
        QStringList ids;
        for (const MeetingRecord& record : rows.before[day])
            ids.append(record.id);
        dayIds.push_back(ids);
    }
    rows.order = meetingRowOrder(comingUpIds, in.live, earlierIds, dayIds);
    return rows;
}

} // namespace brx::windows
