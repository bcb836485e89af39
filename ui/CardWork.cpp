/*
 * Expands the record macro for CardWork and its nested Run and Row.
 */
#include "ui/CardWork.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(CardWork::Run, BRX_CARDWORK_RUN_FIELDS)
BRX_RECORD_IMPL(CardWork::Row, BRX_CARDWORK_ROW_FIELDS)
BRX_RECORD_IMPL(CardWork, BRX_CARDWORK_FIELDS)

} // namespace brx
