import QtQuick

// The room in a column of something that comes and goes by moving from the
// top edge with a fade: as `shown` goes from 0 (gone) to 1 (in place) the
// content fades in while it moves down its whole height, cut at the room's
// top edge, and it goes back the same way; it is drawn until it has gone.
// The room grows and shrinks with it (`grows`), or, where the room's size
// is told on at each change (a card that fits its window to itself), keeps
// the content's whole height while anything of it shows. The caller
// animates `shown`.
//   EdgeSlot { width: parent.width; shown: openness; Column { ... } }
Item {
    id: slot
    property real shown: 0
    property bool grows: true
    default property alias content: body.data

    implicitHeight: grows ? body.height * shown : shown > 0 ? body.height : 0
    height: implicitHeight
    clip: shown < 1
    visible: shown > 0

    Item {
        id: body
        width: slot.width
        height: childrenRect.height
        opacity: slot.shown
        transform: EdgeMove { item: body; away: 1 - slot.shown }
    }
}
