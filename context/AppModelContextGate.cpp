#include "model/AppModel.h"

namespace brx {

// Still missing: the context index refreshes itself soon after a change of
// the list, once the context store and its indexing exist.
void AppModel::refreshContextSoon() {}

// Still missing: the context index's gate (whether indexing is allowed)
// comes with the context store.
void AppModel::applyContextIndexGate() {}

} // namespace brx
