#include "model/PromiseRef.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PromiseRef, BRX_PROMISEREF_FIELDS)

} // namespace brx
