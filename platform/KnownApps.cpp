/*
 * Turns the name a desktop gives an application into a kind. A fixed table groups the spellings of
 * each application under one kind; the first lookup flattens that table into a hash from
 * lower-cased name to kind, and later lookups read only the hash. Names missing from it get a
 * second chance by prefix before the answer is none. Table and hash are function-local statics,
 * built once on first use and not changed afterwards.
 */
#include "platform/KnownApps.h"

#include "foundation/Text.h"

#include <QHash>

namespace brx {

namespace {

// Builds one table row. The names keep the letter case they are written in, since folding happens
// only in the index of `appKind`; code that compares against the rows directly has to fold case
// itself. The literals are read as Latin-1, so a name outside that range would come out garbled.
KnownApp app(AppKind kind, std::initializer_list<const char*> names) {
    KnownApp entry{kind, {}};
    for (const char* name : names)
        entry.names.push_back(QString::fromLatin1(name));
    return entry;
}

} // namespace

const std::vector<KnownApp>& knownApps() {
    using K = AppKind;
    // Each line: the desktop-file ids (GTK, KDE, flatpak), the WM_CLASS
    // texts, then the bundle id on a computer.
    static const std::vector<KnownApp> apps = {
        // terminals
        app(K::terminal, {"org.gnome.Terminal", "gnome-terminal-server", "gnome-terminal"}),
        app(K::terminal, {"org.gnome.Console", "kgx"}),
        app(K::terminal, {"org.kde.konsole", "konsole"}),
        app(K::terminal, {"debian-xterm", "xterm"}),
        app(K::terminal, {"xfce4-terminal", "org.xfce.Terminal"}),
        app(K::terminal, {"com.gexperts.Tilix", "tilix"}),
        app(K::terminal, {"terminator"}),
        app(K::terminal, {"kitty", "net.kovidgoyal.kitty"}),
        app(K::terminal, {"Alacritty", "org.alacritty"}),
        app(K::terminal, {"org.wezfurlong.wezterm", "com.github.wez.wezterm"}),
        app(K::terminal, {"com.mitchellh.ghostty"}),
        app(K::terminal, {"dev.warp.Warp", "dev.warp.Warp-Stable"}),
        app(K::terminal, {"com.apple.Terminal"}),
        app(K::terminal, {"com.googlecode.iterm2"}),
        // code editors
        app(K::codeEditor, {"code", "com.visualstudio.code", "com.microsoft.VSCode"}),
        app(K::codeEditor, {"code-insiders", "Code - Insiders", "com.microsoft.VSCodeInsiders"}),
        app(K::codeEditor, {"codium", "com.vscodium.codium", "VSCodium"}),
        app(K::codeEditor, {"cursor", "com.todesktop.230313mzl4w4u92"}),
        app(K::codeEditor, {"dev.zed.Zed", "zed"}),
        app(K::codeEditor, {"windsurf", "com.exafunction.windsurf"}),
        app(K::codeEditor, {"com.apple.dt.Xcode"}),
        // agents' own applications
        app(K::codingAgent, {"com.anthropic.claudefordesktop"}),
        app(K::codingAgent, {"com.openai.codex"}),
        app(K::codingAgent, {"com.t3tools.t3code"}),
        // mail
        app(K::mail, {"thunderbird", "thunderbird-esr", "org.mozilla.Thunderbird"}),
        app(K::mail, {"org.gnome.Evolution", "evolution"}),
        app(K::mail, {"org.gnome.Geary", "geary"}),
        app(K::mail, {"org.kde.kmail2", "kmail", "kmail2"}),
        app(K::mail, {"com.apple.mail"}),
        // the sources' own applications
        app(K::slack, {"slack", "com.slack.Slack", "com.tinyspeck.slackmacgap"}),
        app(K::meetingNotes, {"com.granola.app"}),
        app(K::calendar, {"org.gnome.Calendar", "gnome-calendar", "com.apple.iCal"}),
        app(K::linear, {"linear", "com.linear"}),
        app(K::gitHub, {"io.github.shiftey.Desktop", "GitHub Desktop", "com.github.GitHubClient"}),
        // video calls
        app(K::callApp, {"us.zoom.Zoom", "zoom", "us.zoom.xos"}),
        app(K::callApp, {"com.github.IsmaelMartinez.teams_for_linux", "teams-for-linux", "com.microsoft.teams",
                         "com.microsoft.teams2"}),
        // browsers
        app(K::browser, {"firefox-esr", "firefox", "org.mozilla.firefox"}),
        app(K::browser, {"google-chrome", "com.google.Chrome"}),
        app(K::browser, {"chromium", "chromium-browser", "org.chromium.Chromium"}),
        app(K::browser, {"brave-browser", "com.brave.Browser"}),
        app(K::browser, {"microsoft-edge", "com.microsoft.Edge", "com.microsoft.edgemac"}),
        app(K::browser, {"com.apple.Safari"}),
        app(K::browser, {"company.thebrowser.Browser"}),
    };
    return apps;
}

std::optional<AppKind> appKind(QStringView name) {
    // Building the index calls `knownApps()`, so the table exists before the hash is filled,
    // whichever function is called first. `insert` replaces an existing key: a name listed under
    // two kinds, even in different letter case, would take the kind of the later row.
    static const QHash<QString, AppKind> byName = [] {
        QHash<QString, AppKind> names;
        for (const KnownApp& entry : knownApps())
            for (const QString& n : entry.names)
                names.insert(lowercased(n), entry.kind);
        return names;
    }();
    if (name.isEmpty())
        return std::nullopt;
    // Must fold the same way as the index keys do: "Code - Insiders" is stored as "code -
    // insiders" and is found only in that form. Spaces and hyphens still count, which is why
    // "code-insiders" is a name of its own in the table.
    const QString key = lowercased(name);
    if (const auto found = byName.constFind(key); found != byName.constEnd())
        return *found;
    // Tried after the exact names, so a table row can give one such application another kind. The
    // key is already lower-cased, so the prefixes have to be written in lower case:
    // "JetBrains-Idea" arrives as "jetbrains-idea" and matches.
    if (key.startsWith(QLatin1String("jetbrains-")) || key.startsWith(QLatin1String("com.jetbrains.")))
        return AppKind::codeEditor;
    return std::nullopt;
}

// A kind newly added to `AppKind` counts as no coding tool until it is named here.
bool isCodingToolKind(AppKind kind) {
    return kind == AppKind::terminal || kind == AppKind::codeEditor || kind == AppKind::codingAgent;
}

} // namespace brx
