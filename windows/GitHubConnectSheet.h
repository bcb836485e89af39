#pragma once

// What the GitHub connection sheet says and offers at each step of a
// connection (trackers/GitHubConnect.h), for the accounts page and the first
// run's connect page alike. The code is shown as plain text; the one action
// copies it and opens GitHub's page for it, or opens the App's installation
// page.

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The sheet's sentence now.
QString gitHubSheetText(const AppModel& model);
// The title of its action; empty when there is none to take.
QString gitHubSheetAction(const AppModel& model);
// Takes the action: the code onto the clipboard and its page opened, or the
// installation page opened. False when there was none.
bool takeGitHubSheetAction(AppModel& model);

} // namespace brx::windows
