#include "platform/LinkOpener.h"

#include "foundation/Url.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(LinkOpenerTest, OpensOnlyAllowedSchemes) {
    const LinkHandler saved = linkHandler();
    std::vector<QUrl> opened;
    linkHandler() = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://claude.ai/code/session_1", true},
        {"http://localhost:8080/run/2", true},
        {"mailto:someone@example.com", true},
        {"brenvix://loop/abc", true},
        {"claude-cli://open?q=hello", true},
        {"codex://new?prompt=x", true},
        {"cursor://anysphere.cursor-deeplink/prompt?text=x", true},
        {"grokbot://app/v1/prompt?text=x", true},
        {"HTTPS://example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"vscode://file/home/me/.bashrc", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"-e", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        test::LogCapture log;
        EXPECT_EQ(openLink(Url(QString::fromUtf8(c.url))), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.empty(), c.opens); // refusals are logged
    }

    // The desktop's own answer is the result.
    linkHandler() = [](const QUrl&) { return false; };
    EXPECT_FALSE(openLink(Url(QStringLiteral("https://example.com/"))));
    linkHandler() = saved;
}

} // namespace
} // namespace brx
