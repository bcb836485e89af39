#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::context {

void startContextIndexing(AppModel& model);

} // namespace brx::context
