#pragma once

// The windows' colour scheme in the glass look: dark from the start of dusk
// to the end of the night and light by day, at the user's place, whatever
// the desktop asks; outside the glass look, the desktop's. The to-do window
// takes the sky's scheme without the glass look too.
//
// The views draw with one palette for the run, so the scheme is the same in
// every window: without the glass look it follows the sky while the main
// window shows the to-do window, and goes back to the desktop's once that
// window is closed (the tray's panel, the settings and the welcome window
// then take the desktop's, as they do on their own).

#include "ui/SkyPhase.h"

#include <QObject>
#include <memory>
#include <optional>

namespace brx {

class AppModel;
class ChangeHandler;

namespace shell {

// What asks for the sky's scheme.
struct SkySchemeAsk {
    // The glass look is in force: every window.
    bool glass = false;
    // The to-do mode is on and the main window, which then shows the to-do
    // window, is open.
    bool todoWindowOpen = false;
};

// Dark (true) or light (false) in `phase` when something asks for the sky's
// scheme; none (the desktop's) otherwise.
std::optional<bool> skySchemeDark(SkySchemeAsk ask, SkyPhase phase);

// Keeps the run's appearance on the sky's scheme as the look and the minute
// change; gives the scheme back to the desktop when it ends.
class SkyScheme : public QObject {
  public:
    explicit SkyScheme(AppModel& model, QObject* parent = nullptr);
    ~SkyScheme() override;

  private:
    void follow();

    AppModel& model_;
    std::shared_ptr<ChangeHandler> tracking_;
};

} // namespace shell
} // namespace brx
