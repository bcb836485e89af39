#include "model/records/EmailPromise.h"

#include "model/Loop.h"

namespace brx {

bool isEmailPromise(const Loop& item) {
    if (item.kind != LoopKind::promise || item.promiseForMe())
        return false;
    if (!item.counterpartEmail || item.counterpartEmail->isEmpty())
        return false;
    if (item.promise && item.promise->writingSince)
        return false;
    const bool fixFromSlack = item.promise && item.promise->fixes && item.slack;
    return !fixFromSlack;
}

} // namespace brx
