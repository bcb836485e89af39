#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"

#include "model/records/CalendarDayNumber.h"

namespace brx {

void AppModel::afterLastErrorChange() {
    if (list().lastError()) {
        list().lastErrorAt = core().exactNow;
    } else {
        list().lastErrorAt.reset();
        list().lastErrorSource.reset();
    }
}

void AppModel::afterHistoryOpenChange() {
    if (!list().historyOpen())
        list().setBookTurnedTo(std::nullopt);
}

void AppModel::afterPersonOpenChange(const std::optional<Person>& old) {
    const std::optional<Person>& now = list().personOpen();
    if (!now)
        list().setPersonReturn(std::nullopt);
    if (!(now == old))
        list().setPageItemID(std::nullopt);
}

void AppModel::afterPeopleOpenChange() {
    if (!list().peopleOpen() && !list().personOpen())
        list().setPageItemID(std::nullopt);
}

void AppModel::afterInteractionsChange() {
    ++peopleChanges_;
    list().setRelationships(relationshipsFromInteractions(list().interactions()));
}

// Every change of the history, a write or an edit in place, counts up its
// generation, so that an index built before it is never taken for current
// even when the number of entries stayed the same.
void AppModel::afterActivityChange() {
    ++list().activityGeneration;
    list().keptHistoryByPerson.reset();
}

void AppModel::afterShutdownOverrideChange() {
    if (!day().shutdownOverride())
        day().setShutdownOverrideDay(std::nullopt);
    else
        day().setShutdownOverrideDay(Calendar::current().dayNumber(core().exactNow));
    refreshPill();
}

void AppModel::afterLastLookedAtChange() { refreshPill(); }

} // namespace brx
