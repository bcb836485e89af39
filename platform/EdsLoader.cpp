// Reaching the Evolution Data Server store: its library is loaded the first
// time the program asks for it, from beside the core library.

#include "platform/RemindersStore.h"

#include "platform/lazy/LazyLibrary.h"

#include <QString>
#include <dlfcn.h>

namespace brx {

namespace {

// A store that cannot be reached: what the program has when the library is
// missing or does not load (its dependencies are not installed).
class UnreachableReminders final : public RemindersStore {
public:
    QCoro::Task<bool> reachable() override { co_return false; }
    QCoro::Task<std::optional<std::vector<Task>>> openTasksDueBefore(Timestamp) override { co_return std::nullopt; }
    QCoro::Task<Written> setCompleted(QString, bool) override {
        co_return Written{Change::failed, QStringLiteral("Your task lists can't be reached.")};
    }
};

using MakeStore = RemindersStore* (*)();

// The library's factory, looked up once; null when it does not load. The
// library stays loaded for the rest of the run.
MakeStore factory() {
    static const MakeStore found = []() -> MakeStore {
        void* handle = lazy::besideCore("libbrenvix_eds.so");
        return handle ? reinterpret_cast<MakeStore>(dlsym(handle, "brenvix_make_eds_reminders")) : nullptr;
    }();
    return found;
}

} // namespace

std::shared_ptr<RemindersStore> makeEdsReminders() {
    if (const MakeStore make = factory())
        return std::shared_ptr<RemindersStore>(make());
    return std::make_shared<UnreachableReminders>();
}

} // namespace brx
