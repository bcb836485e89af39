#pragma once

// The fix button of a source's problem line: restart the cloud sync, sign in
// to Google again, or open the settings where the problem is fixed.

#include "model/Problems.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ui {

// Fixes the problem of `source`:
// - the cloud sync starts again at once;
// - a Google account whose problem asks for a new sign-in (with an OAuth
//   client to sign in with and the user's agreement to share data) signs in
//   again in a task of its own, which the button does not wait for;
// - anything else opens the settings (through `openSettings`, which brings
//   the window to the front) on the tab and setup sheet the problem's text
//   names; no text opens "general" with no sheet.
void fixSourceProblem(const ErrorSource& source, AppModel& model, const std::function<void()>& openSettings);

// The two fixes a problem's text alone decides, shared with the list's
// problem notice. A problem that asks for a new Google sign-in, with an
// OAuth client to sign in with and the user's agreement to share data,
// signs in again (suggesting `loginHint`) in a task of its own that nobody
// waits for: true when it started, or when the sign-in for that account is
// still under way (a second press starts no second one).
bool signInToGoogleAgain(const QString& text, std::optional<QString> loginHint, AppModel& model);
// True while a sign-in that signInToGoogleAgain started for `loginHint`'s
// account (or for no named account) has not ended.
bool signingInAgain(const AppModel& model, const std::optional<QString>& loginHint);
// Opens the settings (through `openSettings`) on the tab and setup sheet
// that the text names.
void openSettingsForProblem(const QString& text, AppModel& model, const std::function<void()>& openSettings);

} // namespace brx::ui
