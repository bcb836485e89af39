// Still missing: reading the hook events from the agents' bodies and
// handling them (cards, notifications and the waits on the user); until
// then every hook is answered as one that needs nothing of the user.
#include "agents/HookHandlers.h"

namespace brx {

QCoro::Task<std::optional<QByteArray>> agents::answerHookEvent(QPointer<AppModel>, QByteArray, LoopSource,
                                                               CancelToken) {
    co_return std::nullopt;
}

QCoro::Task<> agents::takeCursorEvent(QPointer<AppModel>, QByteArray) { co_return; }

} // namespace brx
