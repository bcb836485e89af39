import QtQuick
import Brenvix

// Still missing: the settings; until they are built, a placeholder, with the
// account section at its foot while an account is held.
PlaceholderWindow {
    id: window
    property BrenvixAccountDetails accountDetails: null

    Loader {
        active: window.accountDetails !== null
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: window.scene.margin
        sourceComponent: AccountSection {
            details: window.accountDetails
        }
    }
}
