import QtQuick
import Brenvix

// The item panel's foot: the before/after tray, or its folded line while
// the tray does not fit under the content and the user has not unfolded
// it; an unfolded tray that does not fit has a button that folds it back.
// The folded line comes and goes with a fade; the tray rises from the foot
// of the panel as it fades in, and sinks back as it fades out.
// The tray stays laid out at its natural height while it is folded away
// (clear, untouchable and unspoken), so it tells the panel how tall it
// would be without a second copy of it.
//   ThenArea { width: parent.width; view: panel.thenTray }
Item {
    id: root

    required property ThenTrayView view
    readonly property bool showsTray: view.form === "tray" || view.form === "foldableTray"

    implicitHeight: view.form === "line" ? line.implicitHeight : showsTray ? tray.implicitHeight : 0
    height: implicitHeight
    visible: view.form !== ""

    ThenLine {
        id: line
        view: root.view
        width: root.width
        visible: opacity > 0
        enabled: root.view.form === "line"
        opacity: root.view.form === "line" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    }

    ThenTray {
        id: tray
        view: root.view
        width: root.width
        enabled: root.showsTray
        Accessible.ignored: !root.showsTray
        opacity: root.showsTray ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        transform: Translate {
            y: root.showsTray ? 0 : tray.height
            Behavior on y { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
        onImplicitHeightChanged: root.view.setTrayHeight(implicitHeight)
        Component.onCompleted: root.view.setTrayHeight(implicitHeight)

        // Made only while an unfolded tray does not fit.
        Loader {
            active: root.view.form === "foldableTray"
            x: parent.width - width - root.view.foldTrailing - tray.inset
            y: root.view.foldTop
            sourceComponent: IconButton {
                symbol: root.view.foldSymbol
                help: root.view.foldHelp
                onClicked: root.view.fold()
            }
        }
    }
}
