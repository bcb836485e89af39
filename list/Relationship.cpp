/*
 * Judges from the counts of answered, done and dismissed items whether a person is rarely
 * answered.
 */
#include "list/Relationship.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Relationship, BRX_RELATIONSHIP_FIELDS)

bool isRarelyAnswered(const Relationship& r) {
    // With 5 dismissed, none handled gives 1/7 and one handled 2/8, both rare; two handled give
    // 3/9, which is not.
    const double handled = double(r.answered + r.done);
    return r.dismissed >= 5 && (handled + 1.0) / (handled + double(r.dismissed) + 2.0) <= 0.25;
}

} // namespace brx
