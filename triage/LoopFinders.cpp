// The finders and closers the sync pass runs once Google has been read.

#include "triage/LoopFinders.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/Loop.h"

namespace brx {


} // namespace brx
