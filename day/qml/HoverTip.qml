import QtQuick
import Brenvix

// A plain tooltip over the item it stands in, made the first time it is to
// show: a row's tips are seldom read, and each is a popup of several items.
// Its view comes from its file then, so that a window whose tips have not
// shown has not loaded it. It shows while `needed`, after its delay, and is
// kept once made.
//   Text { HoverHandler { id: hover }
//       HoverTip { needed: hover.hovered && help !== ""; text: help } }
FirstNeedLoader {
    id: place

    property string text
    property int delay: Theme.toolTipDelay

    onActiveChanged: {
        if (active && source.toString() === "")
            setSource("../../sending/qml/PlainToolTip.qml", {
                parent: Qt.binding(() => place.parent),
                visible: Qt.binding(() => place.shown),
                delay: Qt.binding(() => place.delay),
                text: Qt.binding(() => place.text)
            })
    }
}
