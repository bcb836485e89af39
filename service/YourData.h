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

// Saves the user's data to `path`: the records are copied at once, on the
// calling (main) thread; the export's own worker thread encodes and writes
// them, so the window never waits on a large export. None when it was
// saved, else why not (the encoder's or the file's reason; no file is left).
QCoro::Task<std::optional<QString>> saveExport(const AppModel& model, QString path);

// Takes this computer's data and secrets away; what could not be removed.
using LocalEraser = std::function<QCoro::Task<TextList>()>;

// What the areas above this one do for deleting everything, handed in by the
// settings page that starts it.
struct DeleteAllSteps {
    // Tells the meeting-notes service the user signs out (when connected);
    // its answer and its failure don't matter.
    std::function<QCoro::Task<>()> signOutMeetingNotes;
    // Stops indexing the context and erases the index.
    std::function<QCoro::Task<>()> stopContextIndexing;
    // Stops what would write again before the process ends: the tick, the
    // cycles and the child processes.
    std::function<void()> stopWork;
    LocalEraser eraseLocal;
};

// The item `eraseLocal` names when secrets stayed in the keyring.
inline constexpr const char* kSecretsLeftPrefix = "Secret Service items: ";

// Deletes everything, in order: the service account when signed in to it,
// then Google's access for each account in list order (nothing on this
// computer goes when either fails), then the meeting-notes service is told
// the user signs out, the context index stops and is erased, saving stops,
// the work that would write again stops, the usage not yet sent is dropped, `eraseLocal`
// runs, and the application quits. None when everything went; else the text
// of why nothing, or not everything, was deleted, and the application keeps
// running (the run can be tried again).
QCoro::Task<std::optional<QString>> deleteAllData(AppModel& model, DeleteAllSteps steps);
// The same with only the local erase.
QCoro::Task<std::optional<QString>> deleteAllData(AppModel& model, LocalEraser eraseLocal);

} // namespace brx::data
