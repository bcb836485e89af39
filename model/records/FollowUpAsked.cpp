/*
 * Words the reason line from the gap between two timestamps.
 */
#include "model/records/FollowUpAsked.h"

namespace brx::FollowUps {

QString askedLine(Timestamp sentAt, Timestamp now) {
    auto days = static_cast<long long>((now - sentAt) / 86400.0);
    // The cast drops the fraction: 3.7 days reads 3, while 0.5 and 2.9 both read 2.
    if (days < 3)
        days = 2;
    return QStringLiteral("You asked ") + QString::number(days) + QStringLiteral(" days ago · no reply yet");
}

} // namespace brx::FollowUps
