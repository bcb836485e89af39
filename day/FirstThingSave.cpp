/*
 * Mirrors the day's first thing into the user defaults, removing the key when there is none.
 */
#include "day/FirstThingSave.h"

#include "model/records/FirstThing.h"

#include "model/AppModel.h"
#include "model/DayState.h"
#include "platform/UserDefaults.h"

namespace brx {

void day::saveFirstThing(const AppModel& model) {
    UserDefaults* defaults = model.env().defaults;
    // Without a defaults store the call does nothing, and the choice is not saved.
    if (!defaults)
        return;
    const QString key = QStringLiteral("firstThing");
    const std::optional<FirstThing>& first = model.day().firstThing();
    if (!first) {
        defaults->remove(key);
        return;
    }
    // Nothing is written when the value cannot be encoded.
    if (const auto encoded = encodeJson(*first))
        defaults->set(key, *encoded);
}

} // namespace brx
