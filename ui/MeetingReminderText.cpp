// The words of a meeting reminder.

#include "ui/Notifier.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"

namespace brx {

namespace {

// What both looks read from a meeting and the items open with its people.
struct Reminder {
    Notifier::Text text;       // the title set, the body empty
    bool namedByPerson = false; // the head is the one attendee's first name
    std::vector<const Loop*> reminders, owed;
    const Loop* first = nullptr; // the first reminder, else owed item, else item
    QString more;                // " (and n more)" past the first of its list
};

Reminder readReminder(const Meeting& meeting, const std::vector<Loop>& open, double secondsToStart) {
    Reminder r;
    QString head = meeting.title;
    if (meeting.attendees.size() == 1) {
        const Meeting::Attendee& only = meeting.attendees.front();
        head = firstName(only.name, only.email);
        r.namedByPerson = true;
    }
    r.text.title = head + (secondsToStart > 0 ? QStringLiteral(" in 1 min") : QStringLiteral(" now"));
    r.namedByPerson = r.namedByPerson && head != meeting.title;
    for (const Loop& item : open) {
        if (item.kind == Loop::Kind::reminder)
            r.reminders.push_back(&item);
        if (item.kind != Loop::Kind::followUp)
            r.owed.push_back(&item);
    }
    const size_t counted = !r.reminders.empty() ? r.reminders.size() : !r.owed.empty() ? r.owed.size() : open.size();
    r.first = !r.reminders.empty() ? r.reminders.front()
              : !r.owed.empty()    ? r.owed.front()
              : !open.empty()      ? &open.front()
                                   : nullptr;
    if (counted > 1)
        r.more = QStringLiteral(" (and %1 more)").arg(counted - 1);
    return r;
}

// "You owe Bo: " or "Waiting on Cy: ", for the first item.
QString owedOrAwaited(const Reminder& r) {
    return (r.owed.empty() ? QStringLiteral("Waiting on ") : QStringLiteral("You owe ")) +
           firstName(r.first->counterpart) + QStringLiteral(": ");
}

} // namespace

Notifier::Text Notifier::meetingHeadsUp(const Meeting& meeting, const std::vector<Loop>& open,
                                             double secondsToStart) {
    Reminder r = readReminder(meeting, open, secondsToStart);
    r.text.body = meeting.title;
    if (!r.reminders.empty())
        r.text.body += QStringLiteral(". Remember: ") + lowerFirst(r.first->title) + r.more;
    else if (r.first)
        r.text.body += QStringLiteral(". ") + owedOrAwaited(r) + r.first->displayTitle() + r.more;
    return r.text;
}

Notifier::Text Notifier::meetingHeadsUpSimple(const Meeting& meeting, const std::vector<Loop>& open,
                                                   double secondsToStart) {
    Reminder r = readReminder(meeting, open, secondsToStart);
    if (!r.reminders.empty())
        r.text.body = QStringLiteral("Remember: ") + lowerFirst(askLine(*r.first)) + r.more;
    else if (!r.first)
        r.text.body = r.namedByPerson ? meeting.title : QString();
    else if (r.first->kind == Loop::Kind::review)
        r.text.body = owedLine(*r.first, firstName(r.first->counterpart)) + r.more;
    else
        r.text.body = owedOrAwaited(r) + askLine(*r.first) + r.more;
    return r.text;
}

} // namespace brx
