#pragma once

// The live sources a search or a read of the user's context asks besides the
// index, built afresh from the model on the main thread for each of them:
// the calendar, the list's cards and the recorded meetings always; then, as
// they are connected, Gmail, Google Drive, Slack, the meeting-notes service
// and the user's own connectors. In the sample day only the first three.
// Every source only reads: nothing they ask creates or changes anything.

#include "context/ContextSources.h"

namespace brx {

class AppModel;

namespace context {

// The model's sources, in the order calendar, card, meeting, gmail, drive,
// slack, granola, connector for those present; the context layer's own list
// when it holds one.
ContextSourceList contextSources(AppModel& model);

} // namespace context
} // namespace brx
