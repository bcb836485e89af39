#include "model/TickGate.h"

#include <QLoggingCategory>
#include <exception>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcTick, "brenvix.tick")

QCoro::Task<> runHandedOff(QCoro::Task<> task, const char* name) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcTick) << name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcTick) << name << "failed";
    }
}

} // namespace

void handOff(QCoro::Task<> task, const char* name) { runHandedOff(std::move(task), name); }

} // namespace brx
