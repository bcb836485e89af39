#include "data/ContextSearch.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx::data {

bool contextSearchAllowed(const AppModel& model) { return model.core().prefs().contextSearch; }

} // namespace brx::data
