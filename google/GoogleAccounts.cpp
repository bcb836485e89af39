#include "google/GoogleAccounts.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: the connected Google accounts read from their keychain
// tokens at the service start; until the Google connection exists none is
// loaded.
QCoro::Task<> google::loadGoogleAccounts(AppModel&) { co_return; }

} // namespace brx
