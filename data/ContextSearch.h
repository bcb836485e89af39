#pragma once

namespace brx {
class AppModel;
}

namespace brx::data {

// Context search may be offered (the glass beach shows the chat entry only
// then).
// Still missing: the data-sharing and hosted-AI conditions of the context
// search. Until they exist: the setting `contextSearch`, which managed
// settings may force off.
bool contextSearchAllowed(const AppModel& model);

} // namespace brx::data
