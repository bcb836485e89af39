#pragma once

// What the desktop widget shows, as the app writes it to widget.json and the
// widget program reads it back: how many items need the user and how long
// they take, the first rows, the next meeting, the next free stretch of the
// day, the day's headline and whether the glass look is on.
//
// The app is the only writer: it replaces widget.json whole (mode 0600, as
// it names the user's people and items), and the widget only reads it.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct WidgetSnapshot {
    // One row of the widget.
    struct Item {
#define BRX_WIDGETSNAPSHOT_ITEM_FIELDS(F)                                                                    \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(QString, title)                                                                                        \
    F(QString, symbol)                                                                                       \
    F(Timestamp, receivedAt)                                                                                 \
    F(std::optional<QString>, due)                                                                           \
    F(std::optional<QString>, logo)                                                                          \
    F(std::optional<bool>, logoInk)
        BRX_FIELDS(BRX_WIDGETSNAPSHOT_ITEM_FIELDS)
    };

    // The next meeting of today, and what the user owes its guest.
    struct NextMeeting {
#define BRX_WIDGETSNAPSHOT_NEXTMEETING_FIELDS(F)                                                             \
    F(QString, name) F(Timestamp, start) F(std::optional<QString>, owed)
        BRX_FIELDS(BRX_WIDGETSNAPSHOT_NEXTMEETING_FIELDS)
    };

    // The next free stretch of the day's plan.
    struct Free {
#define BRX_WIDGETSNAPSHOT_FREE_FIELDS(F)                                                                    \
    F(Timestamp, start) F(Timestamp, end) F(bool, untilWindDown) F(QString, plan)
        BRX_FIELDS(BRX_WIDGETSNAPSHOT_FREE_FIELDS)
    };

#define BRX_WIDGETSNAPSHOT_FIELDS(F)                                                                         \
    F(bool, connected)                                                                                       \
    F(qint64, needsYou)                                                                                      \
    F(qint64, minutes)                                                                                       \
    F(qint64, waitingOn)                                                                                     \
    F(std::vector<WidgetSnapshot::Item>, items)                                                              \
    F(std::optional<WidgetSnapshot::NextMeeting>, nextMeeting)                                               \
    F(bool, showsDetails)                                                                                    \
    F(Timestamp, checkedAt)                                                                                  \
    F(std::optional<WidgetSnapshot::Free>, free)                                                             \
    F(std::optional<QString>, verdict)                                                                       \
    F(std::optional<bool>, glassSea)
    BRX_FIELDS(BRX_WIDGETSNAPSHOT_FIELDS)

    // At most this many rows.
    static constexpr std::size_t kMaxItems = 6;
    // Unchanged content is written again only once the file is this old, so
    // that the widget can tell the app still runs.
    static constexpr double kRenewAfterSeconds = 900;
    // The start of a free stretch that is already under way.
    static constexpr Timestamp kDistantPast = brx::kDistantPast;

    // The file's name in the app's data folder.
    static inline const char* const kFileName = "widget.json";
    // widget.json in `folder`.
    static QString filePath(const QString& folder);

    // "brenvix://card/" and the card's id, percent-encoded so that an id
    // holding "/" stays one segment; "brenvix://open" without an id (or when
    // the id cannot be encoded).
    static QString link(const std::optional<QString>& cardID);

    // Whether the two differ in nothing but `checkedAt`.
    static bool sameContent(const WidgetSnapshot& a, const WidgetSnapshot& b);

    // Writes `snapshot` to `path` whole and atomically, readable by the user
    // alone (0600). False, with `error`, when it could not; the file that was
    // there is then left as it was.
    static bool write(const WidgetSnapshot& snapshot, const QString& path, QString* error = nullptr);
};
BRX_RECORD(WidgetSnapshot::Item)
BRX_RECORD(WidgetSnapshot::NextMeeting)
BRX_RECORD(WidgetSnapshot::Free)
BRX_RECORD(WidgetSnapshot)

} // namespace brx
