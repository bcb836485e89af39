#include "data/DataSharing.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

bool data::dataSharingAgreed(const AppModel& model) {
    return model.core().prefs().dataSharingAgreedAt.has_value();
}

} // namespace brx
