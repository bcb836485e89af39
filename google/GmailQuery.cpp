/*
 * Decides whether an address may stand in a search as it is; it only answers yes or no.
 */
#include "google/GmailQuery.h"

namespace brx::google {

bool isPlainAddress(QStringView address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // `at <= 0` covers a missing "@" (-1) and an empty left side (0); "a@b@c" fails on the search
    // from index 2.
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address)
        if (c.isSpace() || QStringView(u"{}()\":").contains(c))
            return false;
    return true;
}

} // namespace brx::google
