#include "triage/CaptureToSelf.h"

namespace brx {

// Still missing: the rules that tell a note to self from other words, and
// turning a note into a to-do, a reminder or a writing rule. Until then no
// message counts as a note and nothing is taken.
bool triage::isCaptureText(const QString&, const std::vector<Person>&) { return false; }
QCoro::Task<void> triage::takeCapture(AppModel&, QString) { co_return; }

} // namespace brx
