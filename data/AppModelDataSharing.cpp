/*
 * Answers from the settings whether an agreement time is stored.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

bool AppModel::dataSharingAgreed() const { return core().prefs().dataSharingAgreedAt.has_value(); }

} // namespace brx
