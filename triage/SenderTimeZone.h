#pragma once

// The other person's time zone in a mail thread, guessed from the Date header
// of their latest message.

#include "model/records/EmailMessage.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx::day {

// The zone of `address`'s latest message in `messages` (searched from the
// end, compared lowercased); none when they never wrote, their Date header
// has no readable offset, or no zone shows it.
std::optional<QTimeZone> senderTimeZone(const std::vector<EmailMessage>& messages, const QString& address);

} // namespace brx::day
