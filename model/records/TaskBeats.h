#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The work of each long-running task on its beat. The defaults are the
// model's own; tests replace them to watch the rhythm.
struct TaskBeats {
    std::function<QCoro::Task<>(AppModel&)> menuBarCheck;
    std::function<QCoro::Task<>(AppModel&)> serviceStart;
    std::function<QCoro::Task<>(AppModel&)> tick;
    std::function<QCoro::Task<>(AppModel&)> syncPass;
    std::function<QCoro::Task<>(AppModel&)> trackers;
};
TaskBeats defaultTaskBeats();

} // namespace brx::shell
