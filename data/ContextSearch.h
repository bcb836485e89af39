#pragma once

#include <QString>

namespace brx {
class AppModel;
}

namespace brx::data {

// Whether the context index may be built and searched and chats may run:
// the setting `contextSearch` is on, the organisation does not force
// "ContextSearch" off, and the user agreed to share data, at the version
// that brought the index (9) or, for an earlier agreement never withdrawn,
// once the notice of the updated policy was on screen.
bool contextSearchAllowed(const AppModel& model);
// The line under the context-search switch in the settings.
QString contextSearchStatus(const AppModel& model);

} // namespace brx::data
