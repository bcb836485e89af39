#include "model/AppModel.h"

namespace brx {

bool AppModel::dataSharingAgreed() const { return prefs().dataSharingAgreedAt.has_value(); }

} // namespace brx
