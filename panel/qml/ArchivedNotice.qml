import QtQuick
import Brenvix

// The user archived the mail of open cards in Gmail: close such cards from
// now on, or keep them.
//   ArchivedNotice { notice: <ListNoticesModel>.archived; look: <ListNoticesModel> }
AskingNotice {
}
