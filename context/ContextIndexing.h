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

// Refreshes the context index soon after a change of the list.
void refreshContextSoon(AppModel& model);
// Applies the context index's gate (whether indexing is allowed).
void applyContextIndexGate(AppModel& model);

} // namespace brx::context
