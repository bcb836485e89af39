#include "model/records/SlotStartText.h"

#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"

#include <QLocale>

namespace brx {

QString slotStartText(const DateInterval& slot) {
    // The locale decides the order and punctuation of the fields.
    return zonedSkeletonText(slot.start, QStringLiteral("EEEMMMdjmm"), QLocale(), systemZone());
}

} // namespace brx
