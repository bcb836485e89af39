#include "model/AppModel.h"

namespace brx {

// Still missing: sending through the service (a service session and the
// lease of the item's source). Until it exists nothing is sent that way.
bool AppModel::mayServerSend(const Loop&) const { return false; }

} // namespace brx
