#pragma once

// The applications the program tells apart, in one table: each entry knows
// every name its application is given, whichever the desktop reports. A
// window names its application by a desktop-file id (GTK's
// _GTK_APPLICATION_ID such as "org.gnome.Terminal", KDE's
// _KDE_NET_WM_DESKTOP_FILE such as "org.kde.konsole", a flatpak's id) or by
// the two texts of its WM_CLASS ("gnome-terminal-server", "Gnome-terminal");
// histories made on a computer name it by its bundle id ("com.apple.Terminal").
// Names are compared ignoring letter case: one application's class changes
// case between versions and desktops ("Thunderbird", "thunderbird").

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

enum class AppKind {
    terminal,
    codeEditor,
    codingAgent, // an agent's own desktop application
    mail,
    slack,
    calendar,
    meetingNotes,
    linear,
    gitHub,
    callApp, // a video-call client
    browser,
};

// One application: its kind and every name it goes by.
struct KnownApp {
    AppKind kind;
    std::vector<QString> names;
};

// The table, in a fixed order. JetBrains' editors are not listed one by one:
// any name that begins with "jetbrains-" (their windows' class) or
// "com.jetbrains." (their bundle and flatpak ids) is a code editor.
const std::vector<KnownApp>& knownApps();

// The kind of the application named `name`; none for an application not in
// the table, and for an empty name.
std::optional<AppKind> appKind(QStringView name);

// Whether the kind is one where coding agents run: a terminal, a code editor
// or an agent's application.
bool isCodingToolKind(AppKind kind);

} // namespace brx
