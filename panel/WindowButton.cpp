/*
 * Works out the colour and strength of a round button from the time, the place, the appearance and
 * the pointer. The free functions hold the rules and take plain values; the model feeds them its
 * current state on each read. What can alter the result is announced through the one signal
 * changed.
 */
#include "panel/WindowButton.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "panel/PanelTerms.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/SkyPhase.h"

namespace brx {

Paper::RGBA list::windowButtonTint(Timestamp now, bool dark, bool increaseContrast, const Sky::Place& place,
                                   bool overSky) {
    // Off the sky the phase is fixed, so the time and the place then have no effect on the tint.
    const SkyPhase phase = overSky ? skyPhaseAt(now, place.latitude, place.longitude) : SkyPhase::afternoon;
    return Paper::seaGradient(dark, increaseContrast, phase).strong;
}

list::WindowButtonOpacities list::windowButtonOpacities(bool hovering) {
    return hovering ? WindowButtonOpacities{1.0, 0.2} : WindowButtonOpacities{0.8, 0.11};
}

// The place is read once here; a later move does not reach this model.
WindowButtonModel::WindowButtonModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), place_(Sky::place()) {
    // The sky's phase moves on with the minute.
    connect(&coreState(model_), &CoreState::nowMinuteChanged, this, &WindowButtonModel::changed);
    connect(&Appearance::shared(), &Appearance::changed, this, &WindowButtonModel::changed);
}

void WindowButtonModel::setHovering(bool on) {
    // Writing the same value again stays silent, so bindings are not evaluated for nothing.
    if (on == hovering_)
        return;
    hovering_ = on;
    emit changed();
}

void WindowButtonModel::setOverSky(bool on) {
    if (on == overSky_)
        return;
    overSky_ = on;
    emit changed();
}

QColor WindowButtonModel::tint() const {
    // Reads the exact time, but bindings come back here only on changed, so the drawn tint follows
    // the minute.
    const Appearance& look = Appearance::shared();
    return toQColor(list::windowButtonTint(coreState(model_).exactNow, look.dark(), look.highContrast(),
                                           place_, overSky_));
}

void WindowButtonModel::press() { list::openMainWindow(); }

} // namespace brx
