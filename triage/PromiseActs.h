#pragma once

// The steps a promise card offers that other areas carry out: writing the
// promised note.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace triage {

// Writes the note the open promise card `id` calls for (the id in the
// model's draftingLoopIDs meanwhile) and gives the address to open it at,
// if any: a fix from Slack is answered in the reporter's thread, a promise
// owed by e-mail gets its e-mail drafted on the card, and any other gives
// what checkPromise gives when asked by the user.
// Still missing: the Slack note and the e-mail drafted on the card; until
// they exist every card goes the last way.
QCoro::Task<std::optional<QUrl>> writePromiseNote(QPointer<AppModel> model, QString id);

} // namespace triage
} // namespace brx
