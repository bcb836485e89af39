import QtQuick
import Brenvix

// A plain tooltip over the item it stands in, made the first time it is to
// show: a row's tips are seldom read, and each is a popup of several items.
// It shows while `needed`, after its delay, and is kept once made.
//   Text { HoverHandler { id: hover }
//       HoverTip { needed: hover.hovered && help !== ""; text: help; delay: 400 } }
FirstNeedLoader {
    id: place

    property string text
    property int delay: 400

    sourceComponent: Item {
        PlainToolTip {
            parent: place.parent
            visible: place.shown
            text: place.text
            delay: place.delay
        }
    }
}
