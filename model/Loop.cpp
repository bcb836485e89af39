#include "model/Loop.h"

#include "foundation/CodecImpl.h"

namespace brx {
namespace {
// The field list names these types as Loop's members do.
using Source = Loop::Source;
using Kind = Loop::Kind;
using Status = Loop::Status;
} // namespace

BRX_RECORD_IMPL(Loop, BRX_LOOP_FIELDS)

} // namespace brx
