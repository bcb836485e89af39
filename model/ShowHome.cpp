/*
 * Moves the list state to another home and derives one raw text from it, used both for the
 * settings entry and for the reported property.
 */
#include "model/ShowHome.h"

#include "foundation/Enum.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"

#include <algorithm>

namespace brx {

void showHome(AppModel& model, ProductHome home) {
    ListState& list = listState(model);
    if (list.productHome() == home)
        return;
    list.setProductHome(home);
    const QString raw = enumText(home);
    const TextList& seen = coreState(model).prefs().productsSeen;
    // A home already listed skips both the change and the save, so nothing is added twice.
    if (std::find(seen.begin(), seen.end(), raw) == seen.end()) {
        coreState(model).mutatePrefs([&raw](Preferences& p) { p.productsSeen.push_back(raw); });
        saveSettingsSoon(model);
    }
    trackUsageStep(model, QStringLiteral("product_viewed"), {{QStringLiteral("product"), raw}});
}

} // namespace brx
