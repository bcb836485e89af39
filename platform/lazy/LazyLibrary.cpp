#include "platform/lazy/LazyLibrary.h"

#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace brx::lazy {

namespace {

Q_LOGGING_CATEGORY(lcLazy, "brenvix.libraries")

} // namespace

void* symbol(const char* soname, const char* name) {
    // The handles by SONAME (null: it did not load); they stay loaded for
    // the rest of the run. Never destroyed: a last call can come from
    // another static's destructor at exit (the speech engine frees its
    // decoders then).
    static auto* const mutex = new std::mutex;
    static auto* const handles = new std::map<std::string, void*>;
    const std::lock_guard lock(*mutex);
    auto [at, added] = handles->try_emplace(soname, nullptr);
    if (added) {
        at->second = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!at->second) qCWarning(lcLazy).noquote() << "can't load" << soname << ":" << dlerror();
    }
    if (!at->second) return nullptr;
    dlerror();
    void* found = dlsym(at->second, name);
    if (!found) qCWarning(lcLazy).noquote() << "can't find" << name << "in" << soname;
    return found;
}

void* besideCore(const char* fileName) {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&besideCore), &self) == 0 || !self.dli_fname) {
        qCWarning(lcLazy) << "can't tell where the program's library is";
        return nullptr;
    }
    QString path = QString::fromLocal8Bit(self.dli_fname);
    path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + QString::fromLatin1(fileName);
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        qCWarning(lcLazy).noquote() << "can't load" << fileName << ":" << dlerror();
    return handle;
}

} // namespace brx::lazy
