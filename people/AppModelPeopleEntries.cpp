#include "model/AppModel.h"

namespace brx {

// Still missing: the people book builds its entries (each person with what
// is owed either way, the next meeting, photo and logo); until then the
// people page has no entries.
std::vector<PeopleBook::Entry> AppModel::computePeopleEntries() { return {}; }

} // namespace brx
