#include "list/Relationship.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Relationship, BRX_RELATIONSHIP_FIELDS)

} // namespace brx
