#include "foundation/UuidText.h"

namespace brx {

QString uuidText(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }

QString uuidText(QStringView id) {
    const QUuid uuid = QUuid::fromString(id);
    return uuid.isNull() ? id.toString().toUpper() : uuidText(uuid);
}

QString newUuidText() { return uuidText(QUuid::createUuid()); }

bool sameUuidText(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace brx
