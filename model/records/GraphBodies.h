#pragma once

// The memo of the graph bodies last made for cards and for endings, so that a
// push encodes afresh only what changed. Never saved; its maps are emptied
// whenever what the service holds may no longer match them.
//
// The fact builder (service/GraphFacts.h) fills and reuses the entries and
// adds to `written`; a failed sync empties the maps.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "model/records/Interaction.h"
#include "model/Loop.h"

#include <optional>

namespace brx {

struct GraphBodies {
    // A body and its digest.
    struct Body {
#define BRX_GRAPHBODIES_BODY_FIELDS(F) F(JSONValue, value) F(QString, digest)
        BRX_FIELDS(BRX_GRAPHBODIES_BODY_FIELDS)
    };

    // The value a body was made from, and the body (absent when the value
    // could not be made into one). An entry is reused only while the current
    // value equals `from`.
    // The field list takes the type of `from`, so that each use below names it.
#define BRX_GRAPHBODIES_WRITTEN_FIELDS_OF(From, F) F(From, from) F(std::optional<GraphBodies::Body>, body)
    template <class From> struct Written {
#define BRX_GRAPHBODIES_WRITTEN_FIELDS(F) BRX_GRAPHBODIES_WRITTEN_FIELDS_OF(From, F)
        BRX_FIELDS(BRX_GRAPHBODIES_WRITTEN_FIELDS)
    };

    // By fact key.
    using CardBodies = TextMap<Written<Loop>>;
    using EndingBodies = TextMap<Written<Interaction>>;

#define BRX_GRAPHBODIES_FIELDS(F) F(GraphBodies::CardBodies, cards) F(GraphBodies::EndingBodies, endings) F(qint64, written)
    BRX_FIELDS(BRX_GRAPHBODIES_FIELDS)
};
BRX_RECORD(GraphBodies::Body)
BRX_RECORD(GraphBodies::Written<Loop>)
BRX_RECORD(GraphBodies::Written<Interaction>)
BRX_RECORD(GraphBodies)

} // namespace brx
