#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// ---- The end of the first run, the sample cards, and the main window's
// place on the desktop (windows/Onboarding.cpp).

// The user completed the first run: reported, marked onboarded, the step
// cleared and the first day set when it has none.
void finishOnboarding(AppModel& model);
// The user acted on the open sample card `id`: it closes as "Sent" (a reply)
// or "Done", with nothing learnt from it. Other cards are left alone.
void finishSampleCard(AppModel& model, const QString& id);
// A regular application while the main window is open or the user wants it
// in the task bar; in the tray alone otherwise.
void updateActivationPolicy(AppModel& model);
// The main window went away.
void mainWindowClosed(AppModel& model);
// Explains once, by a quiet notification, that closing the window leaves the
// app running in the tray; in a task of its own that holds the model weakly.
void explainWindowCloseSoon(AppModel& model);
QCoro::Task<> explainWindowClose(AppModel& model);

} // namespace brx::shell
