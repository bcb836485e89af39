#include "model/AppModel.h"

#include "day/CalendarDayNumber.h"

namespace brx {

void AppModel::afterLastErrorChange() {
    if (lastError()) {
        lastErrorAt = exactNow;
    } else {
        lastErrorAt.reset();
        lastErrorSource.reset();
    }
}

void AppModel::afterHistoryOpenChange() {
    if (!historyOpen())
        setBookTurnedTo(std::nullopt);
}

void AppModel::afterPersonOpenChange(const std::optional<Person>& old) {
    const std::optional<Person>& now = personOpen();
    if (!now)
        setPersonReturn(std::nullopt);
    if (!(now == old))
        setPageItemID(std::nullopt);
}

void AppModel::afterPeopleOpenChange() {
    if (!peopleOpen() && !personOpen())
        setPageItemID(std::nullopt);
}

void AppModel::afterInteractionsChange() { setRelationships(relationshipsFromInteractions(interactions())); }

void AppModel::afterActivityChange() { keptHistoryByPerson.reset(); }

void AppModel::afterShutdownOverrideChange() {
    if (!shutdownOverride())
        setShutdownOverrideDay(std::nullopt);
    else
        setShutdownOverrideDay(Calendar::current().dayNumber(exactNow));
    refreshPill();
}

void AppModel::afterLastLookedAtChange() { refreshPill(); }

} // namespace brx
