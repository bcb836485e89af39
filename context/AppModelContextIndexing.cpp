#include "model/AppModel.h"

namespace brx {

// Still missing: the context index's first indexing at the service start.
void AppModel::startContextIndexing() {}

} // namespace brx
