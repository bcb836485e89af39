#include "model/Activity.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Activity::AllowedRule, BRX_ACTIVITY_ALLOWEDRULE_FIELDS)
BRX_RECORD_IMPL(Activity, BRX_ACTIVITY_FIELDS)

} // namespace brx
