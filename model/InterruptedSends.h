#pragma once

// The sends the app's end cut off, as the saved state is put back.

#include "foundation/Codec.h"

namespace brx {

class AppModel;

// Cards whose send had begun when the app ended (restored open and marked
// interrupted): each keeps a may-have-gone entry, so that its next send looks
// first, and the user is told it may have gone. The sending code keeps them
// (the step noteInterruptedSends of model/AppWiring.h).
void noteInterruptedSends(AppModel& model, const TextList& cardIds);

} // namespace brx
