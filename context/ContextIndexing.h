#pragma once

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::context {

void startContextIndexing(AppModel& model);
// Quitting: cancels the index's delayed save and, when it has unsaved
// changes, writes it at once.
QCoro::Task<> stopContextIndexing(AppModel& model);

} // namespace brx::context
