#pragma once

// Recaps the user sent from Gmail: the open recap cards of an account whose
// meeting ended in the last two days are closed ("Recap sent from Gmail")
// once a message in the account's sent mail is their recap.

#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// An open recap card sent from `account` whose meeting ended less than 48
// hours ago (or has not ended).
bool isRecentOpenRecap(const AppModel& model, const Loop& card, const QString& account);

// One look through `account`'s sent mail for the recaps its open cards wait
// for, at most once per 900 s; each sent message is fetched (headers only)
// at most once per run of the app, none that the app sent itself. Never
// fails: a failed listing or fetch is tried again in a later run.
QCoro::Task<> closeRecapsSentFromGmail(AppModel& model, GmailClient gmail, QString account);

} // namespace brx::meetings
