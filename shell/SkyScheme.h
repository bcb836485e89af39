#pragma once

// The windows' colour scheme in the glass look: dark from the start of dusk
// to the end of the night and light by day, at the user's place, whatever
// the desktop asks; outside the glass look, the desktop's.

#include "ui/SkyPhase.h"

#include <QObject>
#include <memory>
#include <optional>

namespace brx {

class AppModel;
class ChangeHandler;

namespace shell {

// Dark (true) or light (false) for the glass look in `phase`; none (the
// desktop's) without it.
std::optional<bool> skySchemeDark(bool glass, SkyPhase phase);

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
