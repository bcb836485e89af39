#include "sending/HandOffs.h"

namespace brx {

bool sending::canHandOff(const Loop& loop) {
    return loop.status == Loop::Status::open && loop.kind == Loop::Kind::reply &&
           loop.source == Loop::Source::gmail && loop.gmail && !loop.isDemo;
}

// Still missing: the people the user hands mail to, ranked for the card.
// Until they exist nobody is suggested, so no hand-off is offered.
std::vector<Person> sending::handOffSuggestions(const AppModel&, const Loop&, int) { return {}; }

} // namespace brx
