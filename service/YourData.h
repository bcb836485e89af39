#pragma once

// What the user can take out of the app and have it forget: the export of
// their data as one JSON file, and deleting everything (the service
// account, then this computer's data and secrets) before quitting.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// The name the save dialog proposes: "Brenvix data " and the UTC calendar
// date of `now` ("2026-03-06") and ".json".
QString exportFileName(Timestamp now);

// The user's data as the export file's bytes (service/YourDataExport.h), or
// why it couldn't be written.
std::expected<QByteArray, QString> exportData(const AppModel& model);

// Writes `bytes` to `path` in one atomic write, owner-only (0600) whatever
// the umask; the reason when it failed (nothing is left half-written).
std::optional<QString> writeExport(const QString& path, const QByteArray& bytes);

// Takes this computer's data and secrets away; what could not be removed.
using LocalEraser = std::function<TextList()>;

// Deletes everything, in order: the service account when signed in to it,
// then Google's access for each account in list order (nothing on this
// computer goes when either fails), then saving stops, the usage not yet
// sent is dropped, `eraseLocal` runs, and the application quits. None when
// everything went; else the text of why nothing, or not everything, was
// deleted, and the application keeps running.
//
// Still missing: signing out of the meeting-notes service, stopping the
// context index and taking the hooks out of the agents' settings before the
// local data goes.
QCoro::Task<std::optional<QString>> deleteAllData(AppModel& model, LocalEraser eraseLocal);

} // namespace brx::data
