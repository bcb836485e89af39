import QtQuick
import Brenvix

// The keyring gives no key, so nothing is saved: ask it again, or hide this
// until the next start.
//   KeyringNotice { notice: <ListNoticesModel>.keyring; look: <ListNoticesModel> }
AskingNotice {
}
