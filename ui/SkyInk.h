#pragma once

// The ink of words laid straight on the window's sky, which follows the
// sky's phase: navy by day, pale at dusk, at night and in the dark look.
// Every view whose words lie on the sky takes its ink from here, so that
// the headings and what lies beside and under them change together: the
// homes' page titles, the item pane's header, the Meeting notes page's day
// heading and its rows.

#include "ui/Paper.h"
#include "ui/PaperSky.h"
#include "ui/SkyPhase.h"

namespace brx {

class AppModel;

// The sky's phase at the model's shown minute at the user's place (a read
// of the shown time, so an observer follows it).
SkyPhase shownSkyPhase(const AppModel& model);
// The sky at `moment` at the user's place is dark: dusk or night. The
// floating panels take their look from it.
bool darkSkyAt(Timestamp moment);

// The strong and the soft ink of words on the sky in `phase`, in `look`
// (its dark and contrast settings).
Paper::HeaderInk inkOnSky(const Paper::Look& look, SkyPhase phase);
// The same at the model's shown minute.
Paper::HeaderInk inkOnSky(const AppModel& model, const Paper::Look& look);

} // namespace brx
