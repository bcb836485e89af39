#include "foundation/HttpDate.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace brx {

std::optional<Timestamp> parseHTTPDate(QByteArrayView text) {
    const QString s = QString::fromLatin1(text).trimmed();
    if (!s.endsWith(QLatin1String(" GMT")) && !s.endsWith(QLatin1String(" UTC")))
        return std::nullopt;
    // Date and time are read apart and put together in UTC: read as one they
    // would be local time, where a daylight-saving gap makes some invalid.
    // Qt reads day and month names in English (the C locale) with a format.
    const QString fields = s.chopped(4);
    const qsizetype split = fields.lastIndexOf(u' ');
    if (split < 0)
        return std::nullopt;
    const QDate date = QDate::fromString(fields.first(split), QStringLiteral("ddd, dd MMM yyyy"));
    const QTime time = QTime::fromString(fields.sliced(split + 1), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime t(date, time, QTimeZone::utc());
    return Timestamp::fromUnixSeconds(double(t.toMSecsSinceEpoch()) / 1000);
}

} // namespace brx
