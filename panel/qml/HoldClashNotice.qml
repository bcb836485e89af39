import QtQuick
import Brenvix

// A meeting landed on time held on the calendar: move the hold this time,
// always, or leave it.
//   HoldClashNotice { notice: <ListNoticesModel>.holdClash; look: <ListNoticesModel> }
AskingNotice {
}
