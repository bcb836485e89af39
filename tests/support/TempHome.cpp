#include "tests/support/TempHome.h"

#include <QDir>

namespace brx::test {

static const char* const kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                    "XDG_RUNTIME_DIR"};

void TempHome::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    for (const char* v : kVars)
        saved_[v] = {qEnvironmentVariableIsSet(v), qgetenv(v)};
    const QByteArray root = QFile::encodeName(dir_.path());
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    for (const char* sub : {"/.local/share", "/.config", "/.cache", "/.local/state", "/run"})
        QDir().mkpath(dir_.path() + QLatin1String(sub));
    QFile::setPermissions(dir_.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TempHome::TearDown() {
    for (const auto& [name, value] : saved_) {
        if (value.first)
            qputenv(name.constData(), value.second);
        else
            qunsetenv(name.constData());
    }
}

} // namespace brx::test
