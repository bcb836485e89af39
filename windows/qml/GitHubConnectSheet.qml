import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// GitHub's sign-in sheet over its window: it shows while it has a sheet;
// Escape cancels it, which then closes it through its presenter.
C.Popup {
    id: root
    property GitHubSheetModel sheet

    modal: true
    focus: true
    anchors.centerIn: parent
    padding: 0
    closePolicy: C.Popup.NoAutoClose
    visible: sheet !== null

    background: Rectangle {
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }

    contentItem: Loader {
        focus: true
        active: root.sheet !== null
        sourceComponent: GitHubConnectView {
            sheet: root.sheet
            focus: true
        }
    }
}
