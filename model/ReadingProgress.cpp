/*
 * Supplies the record code of the mail read's progress.
 */
#include "model/ReadingProgress.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ReadingProgress, BRX_READINGPROGRESS_FIELDS)

} // namespace brx
