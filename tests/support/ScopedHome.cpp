/*
 * Swaps six environment variables for folders under one root, making each folder, and keeps the
 * earlier values in a map that the destructor walks to put them back.
 */
#include "tests/support/ScopedHome.h"

#include <QDir>
#include <QFile>

namespace brx::test {

ScopedHome::ScopedHome(const QString& root) {
    const QByteArray rootBytes = QFile::encodeName(root);
    const std::pair<const char*, const char*> vars[] = {
        {"HOME", ""},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_RUNTIME_DIR", "/run"},
    };
    for (const auto& [name, sub] : vars) {
        // A variable that was unset is kept as nullopt, apart from one set to an empty value, so
        // the destructor can unset the first and restore the second.
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, rootBytes + sub);
        QDir().mkpath(root + QLatin1String(sub));
    }
    QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ScopedHome::~ScopedHome() {
    for (const auto& [name, value] : saved_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

} // namespace brx::test
