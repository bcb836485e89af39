/*
 * Expands the field list of HandOffNote into its record implementation.
 */
#include "model/records/HandOffNote.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HandOffNote, BRX_HANDOFFNOTE_FIELDS)

} // namespace brx
