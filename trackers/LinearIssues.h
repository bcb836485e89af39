#pragma once

// Linear issues the app created for the user, removed again.

#include "model/FixRecords.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Deletes the issue in Linear with the user's Linear key (nothing without
// one); when that fails, a toast says the issue is still in Linear and why
// (trackers/LinearCards.cpp).
QCoro::Task<> undoLinear(ModelPointer model, LinearIssueRef issue);

} // namespace brx::trackers
