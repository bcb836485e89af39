#pragma once

// Drive search across the connected accounts: which accounts' Drive may be
// searched, one listing per account side by side within a few seconds, and
// the files a card's title names. An account whose Drive API is switched off
// is paused until Drive is connected again or the app starts again.

#include "model/records/DriveFile.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
class GoogleAuth;
struct Loop;
} // namespace brx

namespace brx::google {

// How long a search waits for each account.
inline constexpr double kDriveSearchSeconds = 5;

// Sets `driveAccounts` to the lowercased addresses of the connected accounts
// whose tokens hold the Drive metadata scope and that the user did not turn
// Drive off for. Sends nothing.
void refreshDriveAccounts(AppModel& model);
// The accounts a search asks, in account order: (lowercased address,
// authorisation) of each account in `driveAccounts` and not paused.
std::vector<std::pair<QString, std::shared_ptr<GoogleAuth>>> driveSearchAccounts(const AppModel& model);
// The files `query` finds in every searchable account, at most `limit`,
// newest change first; one file reached through two accounts is listed
// twice. Never fails: a failing account is recorded as Drive's problem (and
// paused when its Drive API is off); an account that does not answer in time
// adds nothing.
QCoro::Task<std::vector<DriveFile>> findDriveFiles(AppModel& model, QString query, qint64 limit);
// Up to 3 files the card's title names: by words of their names, else by
// kind among the files shared with the card's person. None for a demo card.
QCoro::Task<std::vector<DriveFile>> driveFilesForLoop(AppModel& model, Loop loop);

} // namespace brx::google
