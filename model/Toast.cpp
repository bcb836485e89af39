#include "model/Toast.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Toast, BRX_TOAST_FIELDS)

} // namespace brx
