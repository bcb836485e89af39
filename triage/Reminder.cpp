/*
 * Puts a reminder's moment into words with the person's first name: for Ann and the moment meeting
 * it gives "when you next meet Ann".
 */
#include "triage/Reminder.h"

#include "model/records/FirstName.h"

namespace brx {

QString capture::Reminder::whenPhrase(ReminderRef::Moment moment, const QString& name) {
    const QString first = firstName(name, QString());
    if (moment == ReminderRef::Moment::meeting)
        return QStringLiteral("when you next meet ") + first;
    return QStringLiteral("when ") + first + QStringLiteral(" next writes");
}

} // namespace brx
