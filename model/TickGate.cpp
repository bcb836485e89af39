/*
 * Wraps a task so that its exceptions end in the log and do not reach whoever started it.
 */
#include "model/TickGate.h"

#include <QLoggingCategory>
#include <exception>

namespace brx {

Q_LOGGING_CATEGORY(lcTasks, "brenvix.tasks")

QCoro::Task<> runLogged(QCoro::Task<> task, const char* name) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcTasks) << name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcTasks) << name << "failed";
    }
}

// The returned task is dropped: a QCoro coroutine starts at once and runs on without its handle.
// `name` stays a bare pointer until the end, so it must outlive the task.
void handOff(QCoro::Task<> task, const char* name) { runLogged(std::move(task), name); }

} // namespace brx
