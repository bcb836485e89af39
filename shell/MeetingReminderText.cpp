// The words of a meeting reminder.

#include "shell/Notifier.h"

#include "foundation/Text.h"
#include "google/FirstName.h"
#include "meetings/Meeting.h"
#include "model/Loop.h"

namespace brx {

namespace {

// `further` counts the items beyond the one named: of three items one is named, 2 is passed, and
// the text gains " (and 2 more)".
QString andMore(size_t further) {
    return further == 0 ? QString() : QStringLiteral(" (and %1 more)").arg(further);
}

} // namespace

// A meeting with exactly one attendee is headed by that person's first name; with none or several,
// the meeting's title is used. At 45 seconds to go the heading ends in " in 1 min", at 0 or less
// in " now".
Notifier::Text Notifier::meetingReminderText(const Meeting& meeting, const std::vector<Loop>& open,
                                             double secondsToStart) {
    Text text;
    if (meeting.attendees.size() == 1) {
        const Meeting::Attendee& only = meeting.attendees.front();
        text.title = firstName(only.name, only.email);
    } else {
        text.title = meeting.title;
    }
    text.title += secondsToStart > 0 ? QStringLiteral(" in 1 min") : QStringLiteral(" now");

    text.body = meeting.title;
    std::vector<const Loop*> reminders, owed, awaited;
    for (const Loop& item : open) {
        if (item.kind == Loop::Kind::reminder)
            reminders.push_back(&item);
        if (item.kind == Loop::Kind::followUp)
            awaited.push_back(&item);
        else
            owed.push_back(&item);
    }
    // Reminders come first and end the text, so what is owed or awaited is mentioned only when
    // there are none.
    if (!reminders.empty()) {
        text.body += QStringLiteral(". Remember: ") + lowerFirst(reminders.front()->title) +
                     andMore(reminders.size() - 1);
        return text;
    }
    // What the user owes goes before what they wait for; the two are not mixed, and the count
    // covers only the chosen list.
    const std::vector<const Loop*>& named = owed.empty() ? awaited : owed;
    if (named.empty())
        return text;
    const Loop& first = *named.front();
    text.body += (owed.empty() ? QStringLiteral(". Waiting on ") : QStringLiteral(". You owe ")) +
                 firstName(first.counterpart) + QStringLiteral(": ") + first.displayTitle() +
                 andMore(named.size() - 1);
    return text;
}

// Still missing: the simple look's own wording of the reminder; until then
// it reads as the full look's.
Notifier::Text Notifier::meetingReminderTextSimple(const Meeting& meeting, const std::vector<Loop>& open,
                                                   double secondsToStart) {
    return meetingReminderText(meeting, open, secondsToStart);
}

} // namespace brx
