// Reaching the Evolution Data Server store: its library is loaded the first
// time the program asks for it, from beside the core library.

#include "platform/RemindersStore.h"

#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <dlfcn.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcEdsLoader, "brenvix.reminders")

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
        Dl_info self{};
        if (dladdr(reinterpret_cast<void*>(&makeEdsReminders), &self) == 0 || !self.dli_fname) {
            qCWarning(lcEdsLoader) << "can't tell where the program's library is";
            return nullptr;
        }
        QString path = QString::fromLocal8Bit(self.dli_fname);
        path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("libbrenvix_eds.so");
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qCWarning(lcEdsLoader).noquote() << "can't load the task lists' library:" << dlerror();
            return nullptr;
        }
        return reinterpret_cast<MakeStore>(dlsym(handle, "brenvix_make_eds_reminders"));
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
