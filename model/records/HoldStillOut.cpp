#include "model/records/HoldStillOut.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HoldStillOut, BRX_HOLDSTILLOUT_FIELDS)

} // namespace brx
