#pragma once

// What the desktop tells about the user's workspace: another application came
// to the front, or the screens changed (one connected or disconnected,
// rearranged or resized). Tests make an object of their own and emit its
// signals.

#include <QObject>
#include <QString>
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

  signals:
    // `appId`: the application's name (see FrontAppWatch), none when it has
    // none.
    void frontAppChanged(const std::optional<QString>& appId);
    void screensChanged();
};

} // namespace brx
