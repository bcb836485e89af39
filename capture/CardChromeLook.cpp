/*
 * Hands the shadow margin constant to the property that QML reads.
 */
#include "capture/CardChromeLook.h"

namespace brx::windows {

double CardChromeLook::shadowMargin() { return kShadowMargin; }

} // namespace brx::windows
