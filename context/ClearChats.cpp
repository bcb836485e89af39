#include "context/ClearChats.h"

#include "model/AppWiring.h"

namespace brx {

// The chats live above this area: the composition root hands over their
// clearing. Each call is counted.
static int clearedChats = 0;
void context::clearChats(AppModel& model) {
    ++clearedChats;
    if (const auto& clear = appWiring().clearChats) clear(model);
}
int context::chatsClearedCount() { return clearedChats; }

} // namespace brx
