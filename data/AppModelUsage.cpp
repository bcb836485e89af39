#include "model/AppModel.h"

namespace brx {

// Still missing: usage reporting of a new card (milestones and the
// "card_arrived" event) comes with the usage reporter.
void AppModel::reportCardArrived(const Loop&) {}

} // namespace brx
