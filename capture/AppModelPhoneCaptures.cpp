#include "model/AppModel.h"

namespace brx {

// Still missing: taking the lines captured on the phone from the service for
// quick capture; until then nothing is asked of the service.
QCoro::Task<> AppModel::takePhoneCaptures() { co_return; }

} // namespace brx
