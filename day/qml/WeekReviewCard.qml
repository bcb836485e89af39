import QtQuick
import Brenvix

// The week review card: "Your week", what the system caught, the week's
// counts, the strip of its work days, the habits line, and the walk through
// what has waited over a week beside the copy of the week's summary.
Item {
    id: root

    required property WeekReviewCardModel card
    readonly property var size: card.layout

    implicitWidth: 360
    implicitHeight: stack.implicitHeight + 2 * size.padding
    Accessible.role: Accessible.Grouping

    Rectangle {
        anchors.fill: parent
        radius: root.size.radius
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.size.fillOpacity)
    }

    Column {
        id: stack
        x: root.size.padding
        y: root.size.padding
        width: root.width - 2 * root.size.padding
        spacing: root.size.weekSpacing

        SectionLabel {
            width: stack.width
            title: root.card.title
        }
        Text {
            objectName: "weekReviewCaught"
            visible: root.card.caughtLine !== ""
            width: stack.width
            text: root.card.caughtLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.seaglassInk
            font: Theme.glassFont(root.card.caughtType, Font.DemiBold, -1, Theme.typeSize)
        }
        ReviewStatRow {
            objectName: "weekReviewStats"
            visible: root.card.stats.length > 0
            width: stack.width
            size: root.size
            stats: root.card.stats
        }
        WeekStrip {
            objectName: "weekReviewStrip"
            visible: root.card.showsStrip
            width: stack.width
            days: root.card.stripDays
        }
        Text {
            objectName: "weekReviewHabits"
            visible: root.card.habitsLine !== ""
            width: stack.width
            text: root.card.habitsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: root.size.captionSize * Theme.pointScale
        }
        Item {
            width: stack.width
            height: Math.max(walk.implicitHeight, copy.implicitHeight)
            QuietButton {
                id: walk
                objectName: "weekReviewWalk"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.card.showsWalk
                text: root.card.walkText
                symbol: root.card.walkSymbol
                help: root.card.walkHelp
                tint: Paper.paperAliasColorA
                onClicked: root.card.walk()
            }
            QuietButton {
                id: copy
                objectName: "weekReviewCopy"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                text: root.card.copyText
                symbol: root.card.copySymbol
                help: root.card.copyHelp
                tint: Paper.paperAliasColorA
                onClicked: root.card.copy()
            }
        }
    }
}
