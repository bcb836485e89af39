#pragma once

// What the desktop widget shows, as the app writes it to widget.json and the
// widget program reads it back: how many items need the user and how long
// they take, the first rows, the next meeting, the next free stretch of the
// day, the day's headline and whether the glass look is on.
//
// Still missing: building a snapshot from the list, writing the file (and
// skipping unchanged writes), and the widget's links.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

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
};
BRX_RECORD(WidgetSnapshot::Item)
BRX_RECORD(WidgetSnapshot::NextMeeting)
BRX_RECORD(WidgetSnapshot::Free)
BRX_RECORD(WidgetSnapshot)

} // namespace brx
