/*
 * Supplies the promise's record code and reads its repeat period.
 */
#include "model/PromiseRef.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PromiseRef, BRX_PROMISEREF_FIELDS)

std::optional<PromiseRef::Period> PromiseRef::repeatPeriod() const {
    if (!repeats)
        return std::nullopt;
    // The match is case-sensitive, so "Monthly" would count as weekly.
    return repeats->startsWith(QLatin1String("monthly")) ? Period::monthly : Period::weekly;
}

} // namespace brx
