#pragma once

// What a display name or an address says about who is behind it: an
// organisation, an automated sender, the cut of a name at its separators.

#include <QStringList>
#include <QStringView>

namespace brx {

// A text split at each "(", "|" and "·", at most `maxSplits` times (negative:
// no limit), leaving out empty parts when `omitEmpty`.
QStringList splitAtNameDelimiters(QStringView text, int maxSplits, bool omitEmpty);

// A no-reply address, or a local part holding "notifications" or
// "mailer-daemon".
bool isAutomatedAddress(QStringView address);

// A name ending in an organisation word ("Acme Inc"), or a single-word name
// with a role mailbox address ("info@").
bool looksLikeOrganization(QStringView name, QStringView address);

} // namespace brx
