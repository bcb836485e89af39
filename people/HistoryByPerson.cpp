/*
 * Expands the record macros for HistoryByPerson and its nested ReplyTo.
 */
#include "people/HistoryByPerson.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HistoryByPerson::ReplyTo, BRX_HISTORYBYPERSON_REPLYTO_FIELDS)
BRX_RECORD_IMPL(HistoryByPerson, BRX_HISTORYBYPERSON_FIELDS)

} // namespace brx
