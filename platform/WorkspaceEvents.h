#pragma once

// What the desktop tells about the user's workspace: another application came
// to the front, or the screens changed (one connected or disconnected,
// rearranged or resized). Tests make an object of their own and emit its
// signals.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace brx {

class WorkspaceEvents : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The running desktop's events, made on first use and kept for the run:
    // the application in front from the X11 watch (see FrontAppWatch; never
    // reported without one, as on Wayland), the screens from the GUI
    // application (never reported without one). Main thread only.
    static WorkspaceEvents& desktop();

    // The title of the active window, as the desktop's watch reads it (see
    // FrontAppWatch); none without a watch. Private words: never log it.
    std::optional<QString> frontTitle() const { return frontTitleReader ? frontTitleReader() : std::nullopt; }
    std::function<std::optional<QString>()> frontTitleReader;

  signals:
    // `appId`: the application's name (see FrontAppWatch), none when it has
    // none.
    void frontAppChanged(const std::optional<QString>& appId);
    void screensChanged();
    // The active window's title changed, or another window came to the front.
    void frontTitleChanged();
};

} // namespace brx
