#pragma once

// The Gmail backfill: each connected account's last 90 days of mail walked
// backwards in small resumable steps, one index item per thread. Each
// account's progress is one cursor, kept in one sealed file
// ("context-backfill") rewritten whole after every step.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class AppModel;
class GoogleAuth;
struct EmailMessage;

struct GmailBackfillCursor {
    // A message waiting to be fetched: the first one of its thread listed.
    struct Ref {
#define BRX_GMAILBACKFILLREF_FIELDS(F) F(QString, id) F(QString, thread)
        BRX_FIELDS(BRX_GMAILBACKFILLREF_FIELDS)
    };
#define BRX_GMAILBACKFILLCURSOR_FIELDS(F)                                                                    \
    F(Timestamp, since)                                                                                      \
    F(std::optional<QString>, pageToken)                                                                     \
    F(std::optional<Timestamp>, retryAfter)                                                                  \
    F(bool, listedAll)                                                                                       \
    F(std::vector<GmailBackfillCursor::Ref>, queued)                                                         \
    F(TextList, threads)                                                                                     \
    F(bool, done)
    BRX_FIELDS(BRX_GMAILBACKFILLCURSOR_FIELDS)
};
BRX_RECORD(GmailBackfillCursor::Ref)
BRX_RECORD(GmailBackfillCursor)

// How the backfill reads one account's mail: the Gmail client, or the
// reader the index state gives instead.
class ContextMailReader {
  public:
    struct Page {
        std::vector<GmailBackfillCursor::Ref> messages;
        std::optional<QString> nextPageToken;
    };
    virtual ~ContextMailReader() = default;
    virtual QCoro::Task<std::expected<Page, RequestError>> listMessages(QString query, int maxResults,
                                                                        std::optional<QString> pageToken) = 0;
    // The message with only its From, To, Cc and Subject headers.
    virtual QCoro::Task<std::expected<EmailMessage, RequestError>> messageMetadata(QString id) = 0;
};

namespace context {

// The limits of the walk.
inline constexpr double kBackfillSpan = 7776000; // 90 days
inline constexpr int kBackfillPageSize = 500;
inline constexpr double kBackfillPause = 15;
inline constexpr double kBackfillBusyPause = 5;
inline constexpr double kBackfillRest = 86400;

// The cursors' file name in the app folder, and its label.
inline constexpr const char* kBackfillFileName = "context-backfill";

// Starts one backfill task for each account that has work left; none while
// the cursors' file waits for the local data key.
void startGmailBackfills(AppModel& model);
// The account's cursor (any letter case), reading the file on first use;
// none while the file waits for the local data key.
std::optional<GmailBackfillCursor> backfillCursor(AppModel& model, const QString& account);
// Stores (or, with none, removes) the account's cursor and rewrites the file;
// nothing while the file waits for the local data key.
void setBackfillCursor(AppModel& model, std::optional<GmailBackfillCursor> cursor, const QString& account);

// The listing's Gmail search from the cursor's oldest time.
QString backfillQuery(const GmailBackfillCursor& cursor);
// A Gmail id that may stand as one segment of a path: letters, digits,
// "_" and "-" only.
bool isPlainGmailId(const QString& id);
// The reader of an account (the state's, else the Gmail client of the
// connected account), or none.
std::shared_ptr<ContextMailReader> contextMailReader(AppModel& model, const QString& account);
enum class BackfillGate { go, wait, stop };
BackfillGate backfillGate(AppModel& model, const QString& account, bool cancelled);
// One run of the walk for the account; its progress is the saved cursor.
QCoro::Task<> backfillGmail(AppModel& model, QString account, TaskHandle task);

} // namespace context
} // namespace brx
