#include "model/records/SlotStartText.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace brx {

QString slotStartText(const DateInterval& slot) {
    // Still missing: the user's own locale decides order and punctuation; until
    // the locale settings exist the words are English in a fixed order.
    const double ms = std::floor(slot.start.unixSeconds() * 1000.0);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms));
    return QLocale::c().toString(local, QStringLiteral("ddd, MMM d, h:mm AP"));
}

} // namespace brx
