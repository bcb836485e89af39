// The finders and closers the sync pass runs once Google has been read.

#include "triage/LoopFinders.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/Loop.h"

namespace brx {

std::optional<IntroAsk> triage::introAsk(const AppModel&, const Loop& card) {
    if (card.kind != Loop::Kind::promise || card.promiseForMe() || hasIdPrefix(card.id, LoopIdPrefix::noNotes))
        return std::nullopt;
    return card.promise ? card.promise->introTo : std::nullopt;
}

} // namespace brx
