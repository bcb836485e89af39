/*
 * Keeps reminders tied to a person as list items that wait for a moment and then come up.
 * addReminder stores the item; bringUpMeetingReminders raises it when a meeting is near, and
 * personWrote when the person writes. An item waits as long as its cameAt is unset, so setting
 * that field is what keeps it from coming up twice. Both passes collect the items first and change
 * them afterwards.
 */
#include "capture/PersonReminders.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/RecipientName.h"
#include "people/DayTimeWords.h"
#include "sending/WhenTheyWrite.h"
#include "triage/TheyWrote.h"
#include "ui/Notifier.h"

#include <QLoggingCategory>
#include <QUuid>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

Q_LOGGING_CATEGORY(lcReminders, "brenvix.reminders")

// Waiting reminder items of one moment that are still open.
bool waitingFor(const Loop& loop, ReminderRef::Moment moment) {
    return loop.kind == Loop::Kind::reminder && loop.reminder && !loop.reminder->cameAt &&
           loop.reminder->moment == moment && loop.status == Loop::Status::open;
}

// How a writer matched a waiting item, for the log: by a company's domain,
// by address, or by the name alone.
const char* matchKind(const Person& writer, const Loop& loop) {
    // The match itself was made by Person::matches; this only words it for the log, so no address
    // or name has to be written there.
    if (writer.domain)
        return "domain";
    if (writer.email && loop.counterpartEmail)
        return "address";
    return "name";
}

} // namespace

QString addReminder(AppModel& model, const Reminder& reminder, bool quietly) {
    const Timestamp now = coreState(model).exactNow;
    Loop loop;
    loop.id = QStringLiteral("added:") + uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces));
    loop.source = Loop::Source::added;
    loop.kind = Loop::Kind::reminder;
    loop.status = Loop::Status::open;
    loop.title = reminder.what;
    loop.counterpart = reminder.person.name;
    loop.counterpartEmail = reminder.person.email;
    loop.rank = 3.0;
    loop.receivedAt = now;
    // Demo items are marked here so that personWrote can later bring them up without a
    // notification.
    loop.isDemo = coreState(model).prefs().demoMode;
    ReminderRef ref;
    ref.moment = reminder.moment;
    loop.reminder = ref;
    // Set, so that adding does not stamp it with the time.
    loop.addedAt = kDistantPast;
    // Copied before the loop is moved away; the toast's undo and the caller both need it.
    const QString id = loop.id;
    addLoop(model, std::move(loop));

    const QString name = calledName(reminder.person);
    QString confirmation;
    if (reminder.moment == ReminderRef::Moment::theyWrite) {
        confirmation = QStringLiteral("Comes up when ") + name + QStringLiteral(" next writes");
    } else if (const std::optional<Meeting> meeting = nextMeeting(model, reminder.person, now)) {
        confirmation = comesUpBeforeText(model, *meeting);
    } else {
        confirmation = QStringLiteral("Comes up before your next meeting with ") + name;
    }
    if (!quietly) {
        Toast toast = Toast::plain(confirmation, now);
        toast.undoAdded = id;
        showToast(model, std::move(toast));
    }
    // Comes after addLoop because it searches the model's list. It saves only when something came
    // up, so the save below is needed for a reminder that goes on waiting.
    bringUpMeetingReminders(model);
    scheduleSave(model);
    return id;
}

std::optional<Meeting> nextMeeting(const AppModel& model, const Person& person, Timestamp date) {
    const std::optional<QString> mail = person.email ? std::optional<QString>(lowercased(*person.email)) : std::nullopt;
    // A single name such as "Ann" could be anybody's, so without an address it matches no meeting;
    // "Ann Lee" is compared in full, ignoring case.
    const bool byName = person.name.contains(u' ');
    const QString name = lowercased(person.name);
    const Meeting* best = nullptr;
    for (const Meeting& meeting : coreState(model).meetings()) {
        if (!(meeting.end > date))
            continue;
        const bool theirs = std::ranges::any_of(meeting.attendees, [&](const Meeting::Attendee& a) {
            return (mail && lowercased(a.email) == *mail) || (byName && lowercased(a.name) == name);
        });
        if (theirs && (!best || meeting.start < best->start))
            best = &meeting;
    }
    // best points into the model's list, so the caller gets a copy that outlives changes to it.
    return best ? std::optional<Meeting>(*best) : std::nullopt;
}

QString comesUpBeforeText(const AppModel& model, const Meeting& meeting) {
    // With no attendees or with several, the title stands in for the name.
    const QString who = meeting.attendees.size() == 1
                            ? firstName(meeting.attendees.front().name, meeting.attendees.front().email)
                            : meeting.title;
    return QStringLiteral("Comes up before ") + who + QStringLiteral(", ") +
           dayTimeWords(meeting.start, coreState(model).exactNow, Calendar::current());
}

void bringUpMeetingReminders(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    std::vector<std::pair<QString, Meeting>> due;
    for (const Loop& loop : coreState(model).loops()) {
        if (!waitingFor(loop, ReminderRef::Moment::meeting))
            continue;
        const std::optional<Person> person = loop.person();
        if (!person)
            continue;
        // Searches from when the reminder was added, not from now, so a meeting that has ended
        // since is still found. For one from 14:00 to 14:30, added at 9:00, the reminder is due
        // from 13:45 (900 s before). If the first check comes at 15:00, the difference is -3600 s,
        // still under the limit, and it comes up late rather than not at all.
        std::optional<Meeting> meeting = nextMeeting(model, *person, loop.receivedAt);
        if (meeting && meeting->start - now <= 900)
            due.emplace_back(loop.id, std::move(*meeting));
    }
    // Done after the walk, because changeLoop alters the list that the loop above reads.
    for (const auto& [id, meeting] : due)
        changeLoop(model, id, [&](Loop& loop) {
            loop.reminder->cameAt = now;
            loop.addedAt = now;
            loop.reminder->meeting = meeting.title;
            loop.reminder->meetingStart = meeting.start;
            loop.rank = 4.5;
        });
    if (!due.empty()) scheduleSave(model);
}

void personWrote(AppModel& model, const Person& writer, const QString& via, Timestamp date) {
    // The notes of woken cards come first and those of reminders are added to them, so the user is
    // told of both in one call.
    std::vector<triage::TheyWroteNote> notes = triage::wakeWhenTheyWrite(model, writer, date);
    const Preferences& prefs = coreState(model).prefs();
    const QString name = calledName(writer);
    std::vector<QString> cameUp;
    for (const Loop& loop : coreState(model).loops()) {
        // Only a message later than the reminder counts: one written at 9:00 does not bring up a
        // reminder added at 9:05, even if it is read afterwards.
        if (!waitingFor(loop, ReminderRef::Moment::theyWrite) || !(loop.receivedAt < date) || !writer.matches(loop))
            continue;
        qCInfo(lcReminders) << "a reminder came up: its person wrote, matched by" << matchKind(writer, loop);
        cameUp.push_back(loop.id);
    }
    for (const QString& id : cameUp) {
        list::markReminderCame(model, id, via);
        // Looked up again by id, since marking may have changed the list. A demo item has come up
        // by now but sends no note.
        const Loop* loop = findLoop(model, id);
        if (!loop || loop->isDemo)
            continue;
        if (prefs.simpleWindow && !prefs.classicLook)
            notes.push_back({id, name, Notifier::loopText(*loop), name + QStringLiteral(" wrote: a good moment to bring it up")});
        else
            notes.push_back({id, name, name + QStringLiteral(" wrote"), QStringLiteral("Remember: ") + lowerFirst(loop->title)});
    }
    triage::notifyTheyWrote(model, notes);
    // Covers only the reminders marked here; cards woken by wakeWhenTheyWrite do not lead to this
    // save.
    if (!cameUp.empty()) scheduleSave(model);
}

} // namespace brx::capture
