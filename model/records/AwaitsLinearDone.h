#pragma once

// Promises kept through Linear: a promise closed here whose Linear issue has
// not been marked done there yet.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

namespace brx {

// True for a done promise loop whose promise names a Linear issue without a
// `doneInLinear` time, closed (the distant past when it has no closing time)
// less than 30 days before `now`.
bool awaitsLinearDone(Timestamp now, const Loop& loop);

} // namespace brx
