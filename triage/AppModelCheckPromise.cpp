#include "model/AppModel.h"

namespace brx {

// Still missing: looking in the sent mail and the messages for the proof
// that the promise was kept; until it exists no proof is found.
QCoro::Task<std::optional<QUrl>> AppModel::checkPromise(QString, bool) { co_return std::nullopt; }

} // namespace brx
