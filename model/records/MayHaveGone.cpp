/*
 * Builds the record functions of MayHaveGone and its nested Post.
 */
#include "model/records/MayHaveGone.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MayHaveGone::Post, BRX_MAYHAVEGONE_POST_FIELDS)
BRX_RECORD_IMPL(MayHaveGone, BRX_MAYHAVEGONE_FIELDS)

} // namespace brx
