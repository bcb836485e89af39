#include "trackers/OthersToTell.h"

#include "model/Loop.h"

namespace brx::trackers {

qint64 othersLeftToTell(const Loop& loop, const QString&) {
    if (!loop.promise || !loop.promise->othersToTell)
        return 0;
    return qint64(loop.promise->othersToTell->size());
}

} // namespace brx::trackers
