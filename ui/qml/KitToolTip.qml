import QtQuick
import Brenvix

// A control's tooltip: its help as plain text over the control, made only
// while `shown` (the pointer rests on the control) and the help is not
// empty, so it goes with the control; a press, a key or a change of the help
// closes it until the pointer comes back (PlainToolTip).
//   KitToolTip { text: root.help; shown: root.hovered }
Loader {
    id: root

    property string text
    property bool shown
    property int delay: Theme.toolTipDelay

    active: shown && text !== ""
    // From its file, the first time it shows: a window whose tooltips have
    // not shown yet has loaded neither it nor the controls' module it is
    // drawn with, and a tooltip that never shows has made nothing for it.
    // Opened once made, so that it waits out this delay, not the default
    // one.
    function load() {
        setSource("../../sending/qml/PlainToolTip.qml", {
            parent: Qt.binding(() => root.parent),
            delay: Qt.binding(() => root.delay),
            text: Qt.binding(() => root.text)
        })
    }
    onActiveChanged: if (active && source.toString() === "") load()
    Component.onCompleted: if (active && source.toString() === "") load()
    onLoaded: item.open()
}
