// The one table of applications: each application by every name a desktop
// gives its window (GTK's application id, KDE's desktop file, a flatpak's
// id, WM_CLASS), and the bundle id of a history made on a computer.

#include "platform/KnownApps.h"

#include "foundation/Text.h"

#include <QSet>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

// Each row goes through appKind on its own, so several spellings of one application, such as
// org.gnome.Terminal and Gnome-terminal, must all lead to the same kind whichever of them a window
// reports.
TEST(KnownApps, EachApplicationByTheNameEachDesktopGivesIt) {
    using K = AppKind;
    const struct {
        const char* name;
        // Printed only when a row fails, to tell where the name comes from; the lookup never sees
        // it.
        const char* where;
        // Empty means that appKind must give no kind at all, as for a name too general to trust
        // and for the empty string.
        std::optional<AppKind> kind;
    } cases[] = {
        // terminals
        {"org.gnome.Terminal", "GNOME's _GTK_APPLICATION_ID", K::terminal},
        {"Gnome-terminal", "GNOME Terminal's WM_CLASS", K::terminal},
        {"org.gnome.Console", "GNOME's _GTK_APPLICATION_ID", K::terminal},
        {"kgx", "GNOME Console's WM_CLASS", K::terminal},
        {"org.kde.konsole", "KDE's _KDE_NET_WM_DESKTOP_FILE", K::terminal},
        {"konsole", "Konsole's WM_CLASS", K::terminal},
        {"XTerm", "xterm's WM_CLASS", K::terminal},
        {"Xfce4-terminal", "Xfce's WM_CLASS", K::terminal},
        {"kitty", "WM_CLASS", K::terminal},
        {"com.apple.Terminal", "a Mac history", K::terminal},
        // code editors
        {"Code", "VS Code's WM_CLASS", K::codeEditor},
        {"com.visualstudio.code", "VS Code's flatpak", K::codeEditor},
        {"com.microsoft.VSCode", "a Mac history", K::codeEditor},
        {"jetbrains-pycharm-ce", "a JetBrains WM_CLASS", K::codeEditor},
        {"com.jetbrains.IntelliJ-IDEA-Community", "a JetBrains flatpak", K::codeEditor},
        {"com.openai.codex", "a Mac history", K::codingAgent},
        // mail
        {"thunderbird", "Thunderbird's WM_CLASS", K::mail},
        {"Thunderbird", "an older Thunderbird's WM_CLASS", K::mail},
        {"org.mozilla.Thunderbird", "Thunderbird's flatpak", K::mail},
        {"org.gnome.Evolution", "GNOME's _GTK_APPLICATION_ID", K::mail},
        {"org.gnome.Geary", "GNOME's _GTK_APPLICATION_ID", K::mail},
        {"org.kde.kmail2", "KDE's _KDE_NET_WM_DESKTOP_FILE", K::mail},
        {"com.apple.mail", "a Mac history", K::mail},
        // browsers
        {"firefox-esr", "Debian's Firefox WM_CLASS", K::browser},
        {"org.mozilla.firefox", "Firefox's flatpak", K::browser},
        {"Google-chrome", "Chrome's WM_CLASS", K::browser},
        {"Chromium", "Chromium's WM_CLASS", K::browser},
        {"org.chromium.Chromium", "Chromium's flatpak", K::browser},
        // the sources' applications
        {"Slack", "Slack's WM_CLASS", K::slack},
        {"com.slack.Slack", "Slack's flatpak", K::slack},
        {"org.gnome.Calendar", "GNOME's _GTK_APPLICATION_ID", K::calendar},
        {"zoom", "Zoom's WM_CLASS", K::callApp},
        // the rest
        {"org.gnome.Nautilus", "GNOME's _GTK_APPLICATION_ID", std::nullopt},
        {"Navigator", "Firefox's WM_CLASS instance: too general", std::nullopt},
        {"", "no name", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appKind(QString::fromUtf8(c.name)), c.kind) << c.name << " (" << c.where << ")";
}

// Checks the table itself instead of chosen names. Names are compared lowercased, so the table can
// hold at most one of thunderbird and Thunderbird, though the test above needs both to be found. A
// repeat fails whether it sits within one application or across two.
TEST(KnownApps, EveryNameBelongsToOneApplication) {
    QSet<QString> seen;
    for (const KnownApp& app : knownApps()) {
        // Without this an entry with no names would pass unnoticed, since the inner loop would
        // have nothing to check.
        EXPECT_FALSE(app.names.empty());
        for (const QString& name : app.names) {
            // Has to come before the insert below, or each name would find itself and fail.
            EXPECT_FALSE(seen.contains(lowercased(name))) << name.toStdString();
            seen.insert(lowercased(name));
            // Looks the name up as the table spells it, so an entry that the lookup cannot reach,
            // or that gives another entry's kind, shows here.
            EXPECT_EQ(appKind(name), app.kind) << name.toStdString();
        }
    }
}

} // namespace
} // namespace brx
