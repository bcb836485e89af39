#include "google/ThreadReplies.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: recording the answers of sent-mail threads in the
// interactions. Until it exists such threads teach the reply habits nothing.
void list::noteThreadReplies(AppModel&, const std::vector<EmailMessage>&, const QString&) {}

} // namespace brx
