/*
 * Guesses a correspondent's time zone from the UTC offset of their latest message, taken at that
 * message's date.
 */
#include "triage/SenderTimeZone.h"

#include "foundation/Text.h"
#include "triage/TimeZoneForOffset.h"

namespace brx::day {

std::optional<QTimeZone> senderTimeZone(const std::vector<EmailMessage>& messages, const QString& address) {
    const QString wanted = lowercased(address);
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (lowercased(it->from.email) != wanted)
            continue;
        const std::optional<int> offset = it->senderUTCOffset();
        // Older messages are not tried instead: their offset may no longer hold.
        if (!offset)
            return std::nullopt;
        return triage::timeZoneForOffset(*offset, it->date, QTimeZone::systemTimeZone(), wanted);
    }
    return std::nullopt;
}

} // namespace brx::day
