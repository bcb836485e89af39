/*
 * Finds the sky's phase at the user's place and picks the header ink for it; the model's inkOnSky
 * goes through shownSkyPhase.
 */
#include "ui/SkyInk.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "ui/Sky.h"

namespace brx {

SkyPhase shownSkyPhase(const AppModel& model) {
    const Sky::Place place = Sky::place();
    // Floored, so that the phase stays the same within a shown minute.
    return skyPhaseAt(coreState(model).shownNow().flooredToMinute(), place.latitude, place.longitude);
}

bool darkSkyAt(Timestamp moment) {
    const Sky::Place place = Sky::place();
    const SkyPhase phase = skyPhaseAt(moment, place.latitude, place.longitude);
    return phase == SkyPhase::dusk || phase == SkyPhase::night;
}

Paper::HeaderInk inkOnSky(const Paper::Look& look, SkyPhase phase) {
    return Paper::seaGradient(look.dark, look.highContrast, phase);
}

Paper::HeaderInk inkOnSky(const AppModel& model, const Paper::Look& look) {
    return inkOnSky(look, shownSkyPhase(model));
}

} // namespace brx
