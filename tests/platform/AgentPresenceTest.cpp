// Which coding agents this computer has: the desktop's default application
// for an agent's link scheme, read from a mimeapps.list of the test's own.
#include "platform/AgentPresence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using Env = test::ScopedEnv;

// The file closes when it goes out of scope, so its text is written before a lookup. A failed
// ASSERT returns from this helper, and the calling test goes on.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(AgentPresence, ASchemeHasAHandlerWhenTheDesktopNamesADefaultForIt) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QDir(dir.path()).mkpath(QStringLiteral("data/applications"));
    write(dir.filePath(QStringLiteral("config/mimeapps.list")),
          "[Default Applications]\nx-scheme-handler/claude-cli=claude-test.desktop\n");
    // The list refers to this file by name, so the two names must match.
    write(dir.filePath(QStringLiteral("data/applications/claude-test.desktop")),
          "[Desktop Entry]\nType=Application\nName=Claude\nExec=/bin/true %u\nMimeType=x-scheme-handler/claude-cli;\n");
    // The three variables point the lookup at the temporary directory instead of the user's own
    // settings and the system's data directories.
    const Env config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const Env data("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const Env dirs("XDG_DATA_DIRS", dir.filePath(QStringLiteral("data")).toUtf8());
    EXPECT_TRUE(hasSchemeHandler(QStringLiteral("claude-cli")));
    EXPECT_FALSE(hasSchemeHandler(QStringLiteral("codex")));
}

} // namespace
} // namespace brx
