/*
 * Implements the InviteClash record and words the clash for display, with a general phrase
 * standing in for a missing title.
 */
#include "model/records/InviteClash.h"

#include "foundation/CodecImpl.h"
#include "model/DayTextFormat.h"

namespace brx {

BRX_RECORD_IMPL(InviteClash, BRX_INVITECLASH_FIELDS)

QString InviteClash::line() const {
    return QStringLiteral("Clashes with ") + title.value_or(QStringLiteral("something on your calendar")) +
           QStringLiteral(", ") + shortTimeText(time.start) + QStringLiteral(" \u2013 ") + shortTimeText(time.end());
}

} // namespace brx
