#include "model/SortOrders.h"

#include "foundation/Text.h"

#include <unicode/ustring.h>

namespace brx {

int compareTextByScalars(QStringView a, QStringView b) {
    // ASCII text is its own NFC form, and its UTF-16 order is its scalar order.
    if (isAscii(a) && isAscii(b)) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString na = a.toString().normalized(QString::NormalizationForm_C);
    const QString nb = b.toString().normalized(QString::NormalizationForm_C);
    // UTF-16 order puts the surrogates of characters above U+FFFF before
    // U+E000..U+FFFF; code point order puts them after, as scalar values do.
    const int32_t r = u_strCompare(reinterpret_cast<const UChar*>(na.utf16()), int32_t(na.size()),
                                   reinterpret_cast<const UChar*>(nb.utf16()), int32_t(nb.size()), true);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool SnoozeOrder::operator()(const Loop& a, const Loop& b) const {
    const Timestamp ua = a.snoozedUntil.value_or(kFarFutureSnooze);
    const Timestamp ub = b.snoozedUntil.value_or(kFarFutureSnooze);
    return numberBefore(ua.seconds, ub.seconds);
}

} // namespace brx
