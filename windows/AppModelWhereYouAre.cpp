#include "model/AppModel.h"

namespace brx {

// Still missing: the where-you-are panel's watch of the application in front,
// of screen changes and its 30-second timer.
void AppModel::startWhereYouAreWatch() {}

} // namespace brx
