#include "model/AppModel.h"

#include "foundation/Clock.h"
#include "platform/LinkOpener.h"
#include "platform/Terminal.h"
#include "shell/ManagedSettings.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

namespace brx {
namespace {

TEST(AppModelActionsTest, ManagedAnswersOnlyForcedKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ManagedSettingsFile saved = managedSettingsFile();
    managedSettingsFile() = {dir.path() + QStringLiteral("/managed.json"), geteuid()};
    QFile file(managedSettingsFile().path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"SlackWhenAway": false, "ContextSearch": true})");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    AppModel model(test::modelEnv());
    model.installDefaultActions();
    EXPECT_EQ(model.managed(QStringLiteral("SlackWhenAway")), std::optional<bool>(false));
    EXPECT_EQ(model.managed(QStringLiteral("ContextSearch")), std::optional<bool>(true));
    // Not forced by the organisation: absent, whatever the user chose.
    EXPECT_EQ(model.managed(QStringLiteral("AgentsReadList")), std::nullopt);
    EXPECT_EQ(model.managed(QStringLiteral("NoSuchKey")), std::nullopt);

    file.remove();
    EXPECT_EQ(model.managed(QStringLiteral("ContextSearch")), std::nullopt);
    managedSettingsFile() = saved;
}

TEST(AppModelActionsTest, DefaultsUseTheDesktopLayers) {
    const LinkHandler savedLinks = linkHandler();
    const TerminalHost savedHost = terminalHost();
    std::vector<QUrl> opened;
    linkHandler() = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    int starts = 0;
    terminalHost().findProgram = [](const QString& p) { return QStringLiteral("/usr/bin/") + p; };
    terminalHost().start = [&](const QString&, const QStringList&, const QString&) { return ++starts, true; };

    AppModel model(test::modelEnv());
    model.installDefaultActions();
    for (const auto& open : {model.openClaudeLink, model.openStepPage, model.openServerRunPage,
                             model.openCodexLink, model.openCursorLink, model.openGrokBotLink}) {
        EXPECT_TRUE(open(Url(QStringLiteral("https://example.com/a"))));
        EXPECT_FALSE(open(Url(QStringLiteral("file:///etc/passwd"))));
    }
    EXPECT_EQ(opened.size(), 6u);

    QTemporaryDir dir;
    EXPECT_TRUE(model.openFolderInTerminal(Url(QUrl::fromLocalFile(dir.path()).toString())));
    EXPECT_EQ(starts, 1);

    // Each default can be replaced after construction.
    model.openClaudeLink = [](const Url&) { return false; };
    EXPECT_FALSE(model.openClaudeLink(Url(QStringLiteral("https://example.com/a"))));

    EXPECT_GE(model.secondsIdle(), 0.0);
    const double t = model.sendClock();
    EXPECT_GE(model.sendClock(), t);
    EXPECT_NEAR(t, Clock::system().continuousNow(), 5.0);

    linkHandler() = savedLinks;
    terminalHost() = savedHost;
}

} // namespace
} // namespace brx
