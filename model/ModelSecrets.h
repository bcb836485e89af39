#pragma once

// Secrets and connected accounts on the app model (model/AppModelSecrets.cpp,
// AppModelSendAccountNote.cpp), for sources that do not make models: see
// model/ModelParts.h.

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;

// Stores `value`, trimmed, in the secrets at once and hands the keyring item
// `name` to the secret store's worker; an empty value removes both. The task
// answers false when the keyring did not take the write, and touches nothing
// of the model once it has; a caller that does not need the answer may drop
// it (AppModel::saveSecret).
QCoro::Task<bool> saveSecret(AppModel& model, const QString& value, const QString& name);
// Asks the keyring again, off the main thread, for the secrets and the
// areas' items it could not answer for (AppModel::adoptLateSecrets).
QCoro::Task<> adoptLateSecrets(AppModel& model);
// Whether something is still unknown for want of a keyring answer
// (AppModel::keyringOwesAnswers).
bool keyringOwesAnswers(const AppModel& model);
// Before an action of the user that needs a key (a send, filing or stopping
// a fix, deleting the service account): while
// something is still unknown for want of a keyring answer, asks again, or
// waits for the round under way, and goes on once the keyring has answered;
// at once when nothing is owed.
QCoro::Task<> readOwedSecrets(AppModel& model);
// What follows a change of the stored secret `name`.
void followSecretChange(AppModel& model, const QString& name, const QString& trimmed);
// The stored secret `name`, trimmed; none when absent or empty.
std::optional<QString> secret(const AppModel& model, const QString& name);
bool hasSecret(const AppModel& model, const QString& name);
// The names whose keyring read could not answer and that nothing settled since.
TextSet& unavailableSecrets(AppModel& model);
const TextSet& unavailableSecrets(const AppModel& model);
bool secretUnavailable(const AppModel& model, const QString& name);
// How many times the secret `name` was stored or removed in this run: a
// keyring read whose count changed between its asking and its answer was
// overtaken by the user's change, and is dropped.
int secretChanges(const AppModel& model, const QString& name);
// Forgets everything read from Slack.
void forgetSlack(AppModel& model);
// Lets the connection sync know that a connection was removed on this computer.
void noteConnectionRemoved(AppModel& model, const QString& kind, const QString& id);
void forgetOtherSlackWorkspaces(AppModel& model, const std::optional<QString>& keeping);
// "Connect <account> to send this." when the card sends from an account of
// the user that is not connected.
std::optional<QString> sendAccountNote(const AppModel& model, const Loop& loop);

} // namespace brx
