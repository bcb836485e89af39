#pragma once

// A later start of the program while it runs: the start hands its link (or a
// bare reopen) to the running instance and ends, so that one model runs.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace brx {
class AppModel;
class SingleInstance;
} // namespace brx

namespace brx::shell {

// What a start asks of the running instance: the first argument after the
// program's name that reads as a link of the scheme; empty (a bare reopen)
// when there is none. Other arguments are refused with a log line.
QString startRequest(const QStringList& arguments);

// Opens the window with the given identifier ("main", "welcome").
using WindowOpener = std::function<void(const QString& windowId)>;

// The reopen: with `hasOnboarded` the main window comes forward; before it
// the welcome window opens through `openWindow` (nothing without one).
void showMainOrWelcome(AppModel& model, const WindowOpener& openWindow);

// Before the model is made: decides whether this process is the one copy
// of the user (it holds the lock from then on), else hands this start's
// request to the running copy. None when that copy took it (this process
// then ends); else this process's instance, serving later starts when its
// socket could be made, with the link handler being installed for the
// user's desktop on a worker thread.
std::unique_ptr<SingleInstance> claimInstance(const QStringList& arguments);

// Once the model runs: opens this start's own link, then serves later starts
// on `instance`: a bare reopen shows the main or the welcome window; a link
// brings the main window forward and is opened (`openLink`), or before
// onboarding opens the welcome window and goes to `openLink` there (the
// main window stays closed). What does not read as a link is refused with a
// log line.
void serveLaterStarts(AppModel& model, SingleInstance& instance, const QStringList& arguments,
                      WindowOpener openWindow);

} // namespace brx::shell
