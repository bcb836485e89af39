#include "context/ChatHub.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the chat views make the hub with the model's callbacks.
std::unique_ptr<ChatHub> AppModel::makeChats() { return std::make_unique<ChatHub>(); }

} // namespace brx
