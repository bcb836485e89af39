#include "ai/StanceReadYes.h"

namespace brx {

// Still missing: the drafting's reading of a reply's words. Until it is
// built no reply is read as a yes, and callers fall back to their plain
// stance.
std::optional<Stance> readYesStance(QStringView) {
    return std::nullopt;
}

} // namespace brx
