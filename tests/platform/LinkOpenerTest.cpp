/*
 * Checks which links are handed to the desktop, in what form, and what is told when the desktop
 * fails to open one. The fixture swaps the shared link handler for a recorder, so its tests see
 * the very QUrl that would have been opened, and a refusal shows as an empty recorder with
 * something in the log. The last test goes round that handler and calls the desktop opener itself
 * with a script on PATH. There the answer comes later through a callback, so the test has to keep
 * the event loop running until it arrives.
 */
#include "platform/LinkOpener.h"

#include "foundation/Url.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Hands links to a recorder in place of the desktop, and puts the desktop back.
class LinkOpenerTest : public ::testing::Test {
protected:
    // linkHandler() gives a reference, so assigning to the call replaces the handler in use. The
    // recorder captures this and must not stay installed once the fixture is gone.
    LinkOpenerTest() {
        linkHandler() = [this](const QUrl& u) {
            opened.push_back(u);
            return true;
        };
    }
    // Also undoes a handler that a test body has set for itself, as the first test does at its
    // end.
    ~LinkOpenerTest() override { linkHandler() = saved; }

    // Initialised before the constructor's body runs, so it holds the handler from before the
    // recorder. It has to be a copy: a reference would follow the replacement and restore nothing.
    const LinkHandler saved = linkHandler();
    std::vector<QUrl> opened;
};

// The scheme decides, in either case of letters: HTTPS passes, while a bare path and -e have no
// scheme and are refused. The coding agents' schemes pass here, unlike in the test for outside
// links below.
TEST_F(LinkOpenerTest, OpensOnlyAllowedSchemes) {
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
        {"vscode://file/opt/example/.bashrc", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"-e", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The recorder lasts for the whole test, so without this the count would add up from row
        // to row.
        opened.clear();
        test::LogCapture log;
        EXPECT_EQ(openLink(Url(QString::fromUtf8(c.url))), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.empty(), c.opens); // refusals are logged
    }

    // The desktop's own answer is the result.
    linkHandler() = [](const QUrl&) { return false; };
    // The scheme is an allowed one, so this false can come only from the handler just set.
    EXPECT_FALSE(openLink(Url(QStringLiteral("https://example.com/"))));
}

// A link from outside (a message, an event, a tracker's answer) never opens
// a coding agent: whatever prompt it carries would start work here.
TEST_F(LinkOpenerTest, OutsideLinksNeverOpenACodingAgent) {
    struct Case {
        const char* url;
        // Kept apart from opens because a link can be refused without being an agent's: the file
        // link and the bare word claude-cli, which has no scheme, are false in both columns.
        bool agent;
        bool opens;
    };
    const Case cases[] = {
        {"claude-cli://open?q=rm%20-rf%20~", true, false},
        {"CLAUDE-CLI://open?q=x", true, false},
        {"codex://new?prompt=x&path=%2F", true, false},
        {"cursor://anysphere.cursor-deeplink/prompt?text=x", true, false},
        {"grokbot://app/v1/prompt?text=x", true, false},
        {"https://claude.ai/code/session_1", false, true},
        {"mailto:someone@example.com", false, true},
        {"brenvix://card/abc", false, true},
        {"file:///etc/passwd", false, false},
        {"claude-cli", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        test::LogCapture log;
        // The two predicates take a QUrl and openOutsideLink takes a Url from the same text, so
        // each row also checks that asking first and opening directly agree.
        const QUrl url(QString::fromUtf8(c.url), QUrl::StrictMode);
        EXPECT_EQ(isAgentLink(url), c.agent);
        EXPECT_EQ(isOpenableOutsideLink(url), c.opens);
        EXPECT_EQ(openOutsideLink(Url(QString::fromUtf8(c.url))), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.empty(), c.opens); // refusals are logged
    }
}

// Field names are matched without regard to case and after percent-decoding: att%61ch counts as
// attach and is dropped, %73ubject counts as subject and is kept. Values stay encoded, since
// a%26b%3Dc decoded would be a&b=c and split into a second field. A fragment is dropped too.
TEST_F(LinkOpenerTest, MailLinksKeepOnlyMessageFields) {
    struct Case {
        const char* url;
        const char* handed;
    };
    const Case cases[] = {
        {"mailto:ann@example.com?attach=/opt/example/.ssh/id_rsa", "mailto:ann@example.com"},
        {"mailto:ann@example.com?subject=Hi%20there&Attachment=file:///etc/passwd&body=a%26b%3Dc",
         "mailto:ann@example.com?subject=Hi%20there&body=a%26b%3Dc"},
        {"mailto:ann@example.com?To=bo@example.com&cc=cy@example.com&BCC=di@example.com&x-extra=1",
         "mailto:ann@example.com?To=bo@example.com&cc=cy@example.com&BCC=di@example.com"},
        {"mailto:ann@example.com?att%61ch=/etc/passwd&%73ubject=Hi", "mailto:ann@example.com?subject=Hi"},
        {"mailto:ann@example.com?subject=Hi#?attach=/etc/passwd", "mailto:ann@example.com?subject=Hi"},
        {"mailto:?to=ann@example.com&in-reply-to=%3Cx@y%3E", "mailto:?to=ann@example.com"},
        {"https://example.com/?attach=x", "https://example.com/?attach=x"}, // only mail links
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        test::LogCapture log;
        ASSERT_TRUE(openLink(Url(QString::fromUtf8(c.url))));
        // The first element is read next, so an empty recorder has to end the test here.
        ASSERT_EQ(opened.size(), 1u);
        // The default form of toString would turn the %20 in Hi%20there into a space, and the text
        // would no longer match.
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(), c.handed);
    }
}

// The desktop's own opener, run for real: xdg-open is a stand-in on PATH that
// writes down what it was given and answers as a real one would.
TEST(LinkOpenerDesktop, TellsOfALinkTheDesktopCouldNotOpen) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // Only the stand-in is on PATH: the desktop's own xdg-open never runs.
    struct Path {
        // Taken when the object is made, before PATH is changed below. The destructor puts it back
        // on an early return from a failed ASSERT as well.
        const QByteArray saved = qgetenv("PATH");
        ~Path() { qputenv("PATH", saved); }
    } const path;
    qputenv("PATH", bin.path().toUtf8());
    struct Case {
        const char* what;
        // The stand-in's exit code; none: no xdg-open at all.
        std::optional<int> exit;
        const char* url;
        const char* told; // "" when nothing is told
    };
    const Case cases[] = {
        {"opened", 0, "https://zoom.us/j/1?pwd=a%20b", ""},
        {"no program for the link", 3, "https://zoom.us/j/1", "Your desktop couldn't open the link to zoom.us."},
        {"the program failed", 4, "mailto:ann@example.com", "Your desktop couldn't open the mail link."},
        {"no xdg-open", std::nullopt, "https://example.com/terms", "Your desktop couldn't open the link to example.com."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        const QString given = bin.filePath(QStringLiteral("given"));
        // Each row starts with neither file, so the last one really finds no xdg-open, and what an
        // earlier row wrote cannot pass for this row's argument.
        QFile::remove(script);
        QFile::remove(given);
        if (c.exit) {
            QFile file(script);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Writes the number of arguments and the first of them, so a link passed whole reads
            // as 1| and the link. arg() fills only the numbered markers and leaves printf's %s
            // alone.
            file.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\nexit %2\n")
                           .arg(given)
                           .arg(*c.exit)
                           .toUtf8());
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        std::optional<QString> told;
        std::optional<bool> opened;
        linkFailureHandler() = [&](const QUrl& url) { told = linkFailureText(url); };
        test::LogCapture log;
        const QUrl url(QString::fromUtf8(c.url));
        // True even in the row without xdg-open: it says nothing yet about success, which only the
        // callback tells.
        EXPECT_TRUE(openWithDesktop(url, [&](bool answer) { opened = answer; })) << "on its way; the answer comes later";
        // Runs the event loop for up to ten seconds. The optional keeps no answer yet apart from
        // an answer of false.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
        EXPECT_EQ(*opened, *c.told == '\0');
        EXPECT_EQ(log.empty(), *c.told == '\0') << "a failure is logged too";
        EXPECT_EQ(told.value_or(QString()), QString::fromUtf8(c.told));
        if (c.exit) {
            QFile file(given);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("1|") + url.toString(QUrl::FullyEncoded))
                << "the link goes as one argument";
        }
        // The handler refers to this row's variables, which end with the row.
        linkFailureHandler() = {};
    }
}

} // namespace
} // namespace brx
