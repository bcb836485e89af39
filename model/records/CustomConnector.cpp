/*
 * Builds CustomConnector's out-of-line record code from the header's field list.
 */
#include "model/records/CustomConnector.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(CustomConnector, BRX_CUSTOMCONNECTOR_FIELDS)

} // namespace brx
