/*
 * Builds the text around a notebook pane and holds what the pane gives its frame. The free
 * functions turn meeting data into finished strings and keep no state. A pane passes their results
 * to the frame's setters, which bring odd values to one form, compare them with what is held, and
 * emit the one shared changed signal only on a difference.
 */
#include "windows/pages/NotebookFrame.h"

#include "day/DayLabels.h"
#include "foundation/ZonedDateText.h"
#include "google/EventMeetings.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "platform/LinkOpener.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace brx::windows {

QString meetingTimeLine(Timestamp start, std::optional<Timestamp> end, Timestamp now, const Calendar& calendar) {
    const QString label = dayTimeLabel(start, now, calendar);
    // The end time is added only to a label that has a colon in it; any other label comes back as
    // it is, even when the meeting ends the same day.
    if (end && sameDay(start, *end, calendar) && label.contains(u':'))
        return label + QStringLiteral(" \u2013 ") + timeOfDayText(*end, QLocale(), calendar.timeZone);
    return label;
}

std::optional<QString> metaLine(const std::vector<std::optional<QString>>& parts) {
    QStringList kept;
    for (const std::optional<QString>& part : parts)
        if (part && !part->isEmpty())
            kept << *part;
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QStringLiteral(" \u00B7 "));
}

QString attendeeNamesLine(const std::vector<MeetingPerson>& people) {
    QStringList words;
    for (const MeetingPerson& person : people)
        words << (person.name.isEmpty() ? person.email : firstName(person.name, person.email));
    // With five names the line reads three and " and 2 more", so the count left over is at least
    // 2.
    if (words.size() < 5)
        return words.join(QStringLiteral(", "));
    return words.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" and ") + QString::number(words.size() - 3) +
           QStringLiteral(" more");
}

std::vector<MeetingPerson> meetingPeople(const Meeting& meeting) {
    std::vector<MeetingPerson> people;
    people.reserve(meeting.attendees.size());
    for (const Meeting::Attendee& a : meeting.attendees)
        people.push_back(MeetingPerson{a.name, a.email, std::nullopt, std::nullopt});
    return people;
}

QString writingUpText(double progress) {
    // Infinity and NaN read as 0 percent, since converting them to an integer is undefined. The
    // fraction is not clamped to 0 to 1 here.
    const double percent = std::isfinite(progress) ? std::trunc(progress * 100) : 0;
    return QStringLiteral("Writing up, ") + QString::number(qint64(percent)) + QStringLiteral(" percent");
}

std::optional<Url> notebookJoinLink(const Meeting& meeting) {
    if (!meeting.joinURL)
        return std::nullopt;
    return secureWebLink(meeting.joinURL->text);
}

NotebookFrame::NotebookFrame(QObject* parent) : QObject(parent) {}

void NotebookFrame::setTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    emit changed();
}

void NotebookFrame::setMeta(std::optional<QString> meta) {
    if (meta && meta->isEmpty())
        meta.reset();
    if (meta == meta_)
        return;
    meta_ = std::move(meta);
    emit changed();
}

void NotebookFrame::setProgress(std::optional<double> progress) {
    // Must come before the comparison: NaN never equals itself, so a held NaN would emit changed
    // on each call.
    if (progress && !std::isfinite(*progress))
        progress.reset();
    if (progress == progress_)
        return;
    progress_ = progress;
    emit changed();
}

void NotebookFrame::setFocus(std::optional<QString> focus) {
    // Asking for the same target twice in a row emits nothing; the focus has to change in between
    // for it to be announced again.
    if (focus == focus_)
        return;
    focus_ = std::move(focus);
    emit changed();
}

} // namespace brx::windows
