/*
 * Defines the codecs of the account answer and its nested records, and words the day's use from
 * the counts.
 */
#include "model/records/BrenvixAccount.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(BrenvixAccount::Counts, BRX_BRENVIXACCOUNT_COUNTS_FIELDS)
BRX_RECORD_IMPL(BrenvixAccount::SignIn, BRX_BRENVIXACCOUNT_SIGNIN_FIELDS)
BRX_RECORD_IMPL(BrenvixAccount::Device, BRX_BRENVIXACCOUNT_DEVICE_FIELDS)
BRX_RECORD_IMPL(BrenvixAccount::Connection, BRX_BRENVIXACCOUNT_CONNECTION_FIELDS)
BRX_RECORD_IMPL(BrenvixAccount, BRX_BRENVIXACCOUNT_FIELDS)

QString BrenvixAccount::usageLine() const {
    // Use comes before allowance in both pairs: usage.sort 0 with limits.sort 20 begins the line
    // "0 of 20 sorts". Use is not capped at the limit.
    return QString::number(usage.sort) + QStringLiteral(" of ") + QString::number(limits.sort) +
           QStringLiteral(" sorts · ") + QString::number(usage.draft) + QStringLiteral(" of ") +
           QString::number(limits.draft) + QStringLiteral(" drafts today");
}

} // namespace brx
