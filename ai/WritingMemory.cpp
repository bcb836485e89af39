/*
 * Expands the record macro over WritingMemory's field list, kept in the header.
 */
#include "ai/WritingMemory.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(WritingMemory, BRX_WRITINGMEMORY_FIELDS)

} // namespace brx
