import QtQuick
import Brenvix

// The clear list's celebration, centred: "You're clear", its line, the
// faint moment and the clear days' pill. On a glass card in the glass look
// when `card` says so; else it stands on the page with room above and
// below. The title takes the strong ink, the moment the faint one, the
// line the soft one.
Item {
    id: root
    // {title, subtitle, moment, pill} (clearCelebrationMap).
    required property var celebration
    // clearCelebrationLayout.
    required property var size
    // bookPiecesLayout, for the pill.
    required property var pieces
    property bool card: false
    readonly property bool onCard: Environment.glassSea && card
    readonly property color primaryInk: Environment.glassSea ? Paper.ink : Theme.primary
    readonly property color softInk: Environment.glassSea ? Paper.inkSoft : Theme.secondary
    readonly property color faintInk: Environment.glassSea ? Paper.inkFaint : Theme.inkSecondary

    implicitHeight: onCard ? size.cardAbove + column.implicitHeight + 2 * size.cardPadY
                           : size.plainTop + column.implicitHeight + size.plainBottom
    Accessible.role: Accessible.StaticText
    Accessible.name: [celebration.title, celebration.subtitle, celebration.moment, celebration.pill]
                     .filter(t => t !== "").join(". ")

    GlassSurface {
        visible: root.onCard
        y: root.size.cardAbove
        width: root.width
        height: root.height - y
        kind: GlassSurface.Card
        radius: root.size.cardRadius
    }

    Column {
        id: column
        x: root.onCard ? root.size.cardPadX : 0
        y: root.onCard ? root.size.cardAbove + root.size.cardPadY : root.size.plainTop
        width: root.width - 2 * x
        spacing: root.size.spacing

        Text {
            objectName: "clearCelebrationTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.celebration.title
            textFormat: Text.PlainText
            color: root.primaryInk
            font: Theme.font(root.size.titleFont)
            Accessible.ignored: true
        }
        Text {
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.celebration.subtitle
            textFormat: Text.PlainText
            color: root.softInk
            font: Theme.font(root.size.bodyFont)
            Accessible.ignored: true
        }
        Text {
            visible: text !== ""
            width: parent.width
            topPadding: root.size.momentAbove
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.celebration.moment
            textFormat: Text.PlainText
            color: root.faintInk
            font: Theme.font(root.size.captionFont)
            Accessible.ignored: true
        }
        Item {
            visible: root.celebration.pill !== ""
            width: parent.width
            height: visible ? pill.implicitHeight + root.size.pillAbove : 0
            BrenvixPill {
                id: pill
                y: root.size.pillAbove
                anchors.horizontalCenter: parent.horizontalCenter
                size: root.pieces
                text: root.celebration.pill
                Accessible.ignored: true
            }
        }
    }
}
