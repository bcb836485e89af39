#pragma once

// Filing a fix card as an issue in the tracker chosen in the settings: a
// GitHub repository or a Linear team.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "trackers/LinearClient.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Files the fix card's customer reports as an issue in the chosen tracker,
// the id in the model's filingIssues set meanwhile (a second ask then does
// nothing), and tells the outcome in a toast; `onItsOwn` false for a filing
// the user asked for. An issue is filed at most once per ask: the attempt's
// time is saved before its request leaves, an attempt whose answer was lost
// is looked for by its mark right away, and again before anything is filed
// the next time, on GitHub and in Linear alike.
QCoro::Task<> fileFixIssue(ModelPointer model, QString id, bool onItsOwn);

// The Linear search for issues of a team whose description holds a text.
extern const QString kLinearFiledQuery;
// The same search in every team.
extern const QString kLinearMarkedQuery;
// The issue of a Linear answer to that search whose description ends with
// the mark of `key`; none when none does. A bad response when the answer
// holds no list of issues.
std::expected<std::optional<FiledIssue>, APIError> linearFiledIssue(const JSONValue& answer, const QString& key);
// Looks in Linear, in `team` or in every team, for the issue whose
// description ends with the mark of `key`; none when there is none.
QCoro::Task<std::expected<std::optional<FiledIssue>, RequestError>>
findMarkedLinearIssue(LinearClient client, std::optional<QString> team, QString key);

} // namespace brx::trackers
