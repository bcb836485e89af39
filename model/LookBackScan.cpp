/*
 * Builds the settings for one mail scan; with 7 days the inbox query reads "in:inbox newer_than:7d
 * -from:me".
 */
#include "model/LookBackScan.h"

namespace brx {

MailScan lookBackQuery(qint64 days) {
    MailScan scan;
    scan.inboxQuery = QStringLiteral("in:inbox newer_than:") + QString::number(days) + QStringLiteral("d -from:me");
    scan.inboxMax = 150;
    scan.sentMax = 50;
    scan.draftWithin = std::nullopt;
    scan.isLookBack = true;
    return scan;
}

} // namespace brx
