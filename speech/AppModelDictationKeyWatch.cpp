#include "speech/DictationKeyWatch.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the dictation key watch (dictation is not built yet, so
// there is nothing to start or stop).
void speech::startDictationKeyWatch(AppModel&) {}

} // namespace brx
