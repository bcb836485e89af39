#pragma once

// The answering side of the context tools: each handler answers one text
// within 20 seconds, with fixed texts when the time runs out, when the app is
// quitting, and when context search was switched off meanwhile.

#include "context/ContextTools.h"
#include "context/LedgerLines.h"
#include "foundation/Clock.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
}

namespace brx::context {

// The outer deadline of every context tool, and the search's own budget for
// its live sources.
inline constexpr double kToolDeadlineSeconds = 20;
inline constexpr double kSearchBudgetSeconds = 4;

QString searchTookTooLongText();
QString contextSearchTurnedOffText();

// The operation's answer when it comes within `seconds` on `clock`'s
// continuous clock; else `fallback`, and the operation's token is cancelled
// and its late answer dropped.
QCoro::Task<QString> bounded(Clock& clock, double seconds, QString fallback,
                             std::function<QCoro::Task<QString>(CancelToken)> operation);

// The answer, or the turned-off text when context search is not allowed any
// more; unchanged when the model is gone.
QString unlessContextSearchOff(const AppModel* model, QString answer);

// The handlers the tool routes give while context search is allowed, each
// holding the model weakly; the dossier reads the user's list through
// `ledger`.
ContextToolHandlers contextToolHandlers(ModelPointer model, LedgerReader ledger = {});

} // namespace brx::context
