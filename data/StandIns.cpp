// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "data/CardReports.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the usage event "card_opened" with the card's properties,
// once per card in a run and never for samples.
void data::reportCardOpened(AppModel&, const QString&) {}

// Still missing: usage reporting of a new card (milestones and the
// "card_arrived" event) comes with the usage reporter.
void data::reportCardArrived(AppModel&, const Loop&) {}

} // namespace brx
