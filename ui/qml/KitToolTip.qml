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
    property int delay: 100

    active: shown && text !== ""
    // From its file, once it is first shown: a window whose tooltips have
    // not shown yet has loaded neither it nor the controls' module it is
    // drawn with. Opened once made, so that it waits out this delay, not the
    // default one.
    Component.onCompleted: setSource("../../sending/qml/PlainToolTip.qml", {
        parent: Qt.binding(() => root.parent),
        delay: Qt.binding(() => root.delay),
        text: Qt.binding(() => root.text)
    })
    onLoaded: item.open()
}
