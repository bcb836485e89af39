#pragma once

#include "data/MailAndClosing.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// ---- The demo switch (google/Demo.cpp); what a Gmail read asks for and
// closing a card on its own are in data/MailAndClosing.h.

// Switches demo mode on or off: the sample cards and all meetings go, and
// then the sample day comes in (on) or the user's own sources are read at
// once (off). The user's own cards stay.
void setDemoMode(AppModel& model, bool on);

} // namespace brx::google
