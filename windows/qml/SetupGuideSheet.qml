import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The setup guide as a sheet over its window: it shows while it has a
// guide; Escape cancels the guide, which then closes the sheet through its
// presenter.
C.Popup {
    id: root
    property SetupGuideModel guide

    modal: true
    focus: true
    anchors.centerIn: parent
    padding: 0
    closePolicy: C.Popup.NoAutoClose
    visible: guide !== null

    background: Rectangle {
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }

    contentItem: Loader {
        focus: true
        active: root.guide !== null
        sourceComponent: SetupGuideView {
            guide: root.guide
            focus: true
        }
    }
}
