#pragma once

// The setup sheets that ask for something pasted, each a factory of a
// filled setup guide (windows/SetupGuide.h): Google's own sign-in client,
// Slack's two tokens, a GitHub token and a Linear key. Each save tests what
// was pasted with one real request to the service and only then stores it,
// reports the connection and switches demo mode off; a save cancelled
// while the service answers stores nothing.
//
// The vendors' prefixes and Google's client-id suffix are one table; the
// checks as the user types name a wrong paste by its start.

#include "model/records/SetupSheet.h"
#include "windows/SetupGuide.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

enum class PastedKind {
    gitHubFineGrained,
    gitHubClassic,
    linearKey,
    slackUser,
    slackBot,
    slackApp,
    googleSecret,
    googleClientSuffix, // what every Google client id ends with
};
// The start (or, for the client id, the end) the vendor gives its secrets.
QString pastedMark(PastedKind kind);

// The checks of the fields.
std::optional<QString> gitHubTokenProblem(const QString& value);
std::optional<QString> linearKeyProblem(const QString& value);
// `kind` is slackUser or slackApp: the field's expected token.
std::optional<QString> slackTokenProblem(const QString& value, PastedKind kind);
std::optional<QString> googleClientIDProblem(const QString& value);

// GitHub's new-token page, filled in, with the UTC date of `now`.
QUrl gitHubTokenPage(const QUrl& webHost, const QDateTime& now);

// The guides. Each reads the stored values as it is made.
SetupGuideContent googleSetupGuide(AppModel& model);
SetupGuideContent slackSetupGuide(AppModel& model);
SetupGuideContent gitHubTokenGuide(AppModel& model);
SetupGuideContent linearSetupGuide(AppModel& model);

// The line about the trouble of the sheet's source, shown above the guide's
// buttons; none while the source has none.
std::optional<QString> sheetTroubleLine(const AppModel& model, SetupSheet sheet);

// The guide of `sheet`, when it is one that asks for a paste (Google, Slack,
// Linear); none for GitHub's code sheet and the sharing sheet.
std::unique_ptr<SetupGuideModel> makeSetupGuide(AppModel& model, SetupSheet sheet);

} // namespace brx::windows
