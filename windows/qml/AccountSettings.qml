import QtQuick
import Brenvix

// Still missing: the page itself; until it is built, a stand-in with the
// account section at its foot while an account is held.
SettingsStandIn {
    id: root
    index: 1
    property BrenvixAccountDetails accountDetails: null

    Loader {
        active: root.accountDetails !== null
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.view.margin
        sourceComponent: AccountSection {
            details: root.accountDetails
        }
    }
}
