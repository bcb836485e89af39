/*
 * Builds the choices for setting an item aside and carries out the one picked. The order is fixed:
 * waiting for the person to write, then before a shared meeting, then the general put-off times.
 * The kind of an entry decides what a pick does, while the view gets only its words. Building the
 * entries changes nothing; only chooseLater acts on the item.
 */
#include "list/LaterMenu.h"

#include "model/records/FirstName.h"
#include "list/CardNames.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "people/MeetingWhenWords.h"
#include "sending/LaterChoices.h"
#include "sending/PutOff.h"
#include "triage/RaiseInMeeting.h"
#include "triage/WhenTheyWrite.h"

#include <QVariantMap>

namespace brx {

namespace {

// A card set aside for a meeting comes back this long before it starts.
constexpr double kBeforeMeetingLead = 900;

// Only the first character changes, so names and capitals later in the text stay as they are.
QString capitalisedFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// The meeting's line: the only attendee's first name, else its title.
QString meetingWho(const Meeting& meeting) {
    if (meeting.attendees.size() == 1) {
        const Meeting::Attendee& only = meeting.attendees.front();
        return firstName(only.name, only.email);
    }
    return meeting.title;
}

} // namespace

QString list::laterLabel() { return QStringLiteral("Later"); }

QString list::laterHelp() { return QStringLiteral("Set it aside until a time you pick; it comes back then"); }

std::vector<list::LaterEntry> list::laterEntries(AppModel& model, const Loop& loop) {
    // One moment serves all the entries, so their words for "when" can't disagree across midnight.
    const Timestamp now = model.core().exactNow;
    const Calendar calendar = Calendar::current();
    const QString first = cardFirstName(loop, model);
    std::vector<LaterEntry> entries;
    if (triage::offersWhenTheyWrite(loop))
        entries.push_back({LaterEntry::Kind::whenTheyWrite, QStringLiteral("When ") + first + QStringLiteral(" next writes"),
                           QStringLiteral("Or in a week, if they don't")});
    std::optional<Timestamp> beforeMeeting;
    if (const std::optional<Meeting> meeting = triage::toRaiseInMeeting(model, loop)) {
        // The lead is in seconds: a meeting at 14:00 brings the card back at 13:45, while the
        // subtitle still tells the meeting's own start.
        beforeMeeting = meeting->start - kBeforeMeetingLead;
        entries.push_back({LaterEntry::Kind::until, QStringLiteral("Before your meeting with ") + first,
                           meetingWho(*meeting) + QStringLiteral(", ") + meetingWhenWords(meeting->start, now, calendar),
                           *beforeMeeting});
    }
    // Both time and title must match to drop a choice, so another choice that falls on the same
    // moment stays. The times are compared exactly: a lead here that differed from the one behind
    // laterChoices would list the meeting twice.
    for (const SnoozeOption& option : sending::laterChoices(model, loop)) {
        // The put-off choices may name the same meeting: it is offered once.
        if (beforeMeeting && option.until == *beforeMeeting &&
            option.title.startsWith(QLatin1String("Before your meeting with ")))
            continue;
        entries.push_back({LaterEntry::Kind::until, option.title,
                           capitalisedFirst(whenWords(option.until, now, calendar)), option.until});
    }
    return entries;
}

// The time of an entry is read only for the until kind; a whenTheyWrite entry is built without
// one.
void list::chooseLater(AppModel& model, const QString& id, const LaterEntry& entry) {
    if (entry.kind == LaterEntry::Kind::whenTheyWrite)
        triage::waitUntilTheyWrite(model, id);
    else
        sending::snoozeLoop(model, id, entry.until);
}

// Kind and time are left out of the maps, so the caller must keep the entries and find the picked
// one by its position, which is the same in both lists.
QVariantList list::laterEntriesForView(const std::vector<LaterEntry>& entries) {
    QVariantList list;
    for (const LaterEntry& entry : entries)
        list.push_back(QVariantMap{{QStringLiteral("title"), entry.title}, {QStringLiteral("subtitle"), entry.subtitle}});
    return list;
}

} // namespace brx
