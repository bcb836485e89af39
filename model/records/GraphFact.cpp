/*
 * Implements the GraphFact record and measures a body's JSON against the push limit.
 */
#include "model/records/GraphFact.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(GraphFact, BRX_GRAPHFACT_FIELDS)

bool fitsGraphPush(const GraphFact& fact) { return fact.body.toJson().size() <= kGraphFactBodyLimit; }

} // namespace brx
