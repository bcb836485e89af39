/*
 * Builds the entries of a card's Later menu and carries out the one picked. laterEntries turns the
 * choices offered for the loop into titles with a line that tells when, laterEntriesForView
 * reduces them to the texts a menu draws, and chooseLater acts on a whole entry. Nothing is kept
 * here between calls, so an entry has to carry all that chooseLater needs: its kind and, for
 * `until`, its time.
 */
#include "card/LaterMenu.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "people/DayTimeWords.h"
#include "sending/LaterChoices.h"
#include "sending/PutOff.h"
#include "sending/WhenTheyWrite.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {

namespace {

QString capitalisedFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// The meeting's line: the only attendee's first name, else its title.
QString meetingWho(const Meeting& meeting) {
    // Exactly one attendee gives a name; with none or with several, no single person stands for
    // the meeting and its title is used.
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
    // Read once, so that the when-words of all the entries are counted from the same moment.
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    std::vector<LaterEntry> entries;
    for (const sending::LaterChoiceEntry& choice : sending::laterChoices(model, loop)) {
        switch (choice.choice.kind) {
        // No time is set here: `until` keeps its default value and means nothing for this kind.
        case LaterChoice::Kind::whenTheyWrite:
            entries.push_back({LaterEntry::Kind::whenTheyWrite, choice.title, QStringLiteral("Or in a week, if they don't")});
            break;
        case LaterChoice::Kind::beforeMeeting:
            // A meeting that can't be found by its id drops the entry without a word. The subtitle
            // tells when the meeting starts, while the entry's own time is the return date worked
            // out from the choice.
            if (const std::optional<Meeting> meeting = sending::meetingWithId(model, choice.choice.meeting))
                entries.push_back({LaterEntry::Kind::until, choice.title,
                                   meetingWho(*meeting) + QStringLiteral(", ") +
                                       dayTimeWords(meeting->start, now, calendar),
                                   *sending::returnDate(model, choice.choice)});
            break;
        case LaterChoice::Kind::until:
            entries.push_back({LaterEntry::Kind::until, choice.title,
                               capitalisedFirst(whenWords(choice.choice.until, now, calendar)), choice.choice.until});
            break;
        }
    }
    return entries;
}

void list::chooseLater(AppModel& model, const QString& id, const LaterEntry& entry) {
    // The kind is tested first because a whenTheyWrite entry holds only a default time, which must
    // not be used as a put-off time.
    if (entry.kind == LaterEntry::Kind::whenTheyWrite)
        triage::waitUntilTheyWrite(model, id);
    else
        sending::snoozeLoop(model, id, entry.until);
}

// The maps leave out kind and time, but keep the order of `entries`, so a row's position still
// finds its entry.
QVariantList list::laterEntriesForView(const std::vector<LaterEntry>& entries) {
    QVariantList list;
    for (const LaterEntry& entry : entries)
        list.push_back(QVariantMap{{QStringLiteral("title"), entry.title}, {QStringLiteral("subtitle"), entry.subtitle}});
    return list;
}

} // namespace brx
