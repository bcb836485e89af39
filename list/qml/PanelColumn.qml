import QtQuick
import Brenvix

// The list column of the panel, four members top to bottom with no spacing:
// the main area, the notices strip, the plan ask bar when it applies, and
// the bottom card (panel.columnMembers names them).
Item {
    id: root
    required property PanelViewModel panel

    // The main area, replaced when the panel's pages and list area come
    // (PanelMainArea with its list area and list sections): until then the
    // cards that need the user, one row each, in the list's order.
    ListView {
        id: mainArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.height - notices.height - askBar.height - bottomCard.height
        clip: true
        spacing: 6
        topMargin: 4
        bottomMargin: 8
        model: root.panel.cards
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            id: row
            required property int index
            required property var model
            width: mainArea.width
            height: card.implicitHeight
            readonly property bool focusedRow: row.model.focused
            // The focused card stays in sight, once the rows are laid out.
            onFocusedRowChanged: if (focusedRow) Qt.callLater(mainArea.positionViewAtIndex, row.index, ListView.Contain)

            LoopCard {
                id: card
                x: root.panel.cardInset
                width: row.width - 2 * root.panel.cardInset
                height: implicitHeight
                layout: "card"
                loopId: row.model.id
                title: row.model.title
                counterpart: row.model.counterpart
                isFocused: row.focusedRow
                finalList: root.panel.finalList
                glassSea: root.panel.glassSea
                card: root.panel.card(row.model.id)
            }
        }

        Text {
            anchors.centerIn: parent
            visible: mainArea.count === 0
            text: root.panel.emptyText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }

    // The notices strip. Still missing: the notices' own views; until they
    // come each problem is its line.
    Column {
        id: notices
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: mainArea.bottom
        Repeater {
            model: root.panel.noticeLines
            Text {
                required property string modelData
                width: notices.width
                leftPadding: 18
                rightPadding: 18
                topPadding: 4
                bottomPadding: 4
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }

    // The plan ask bar, when it applies. Still missing: the ask bar itself;
    // until it comes it takes no room.
    Item {
        id: askBar
        anchors.top: notices.bottom
        width: parent.width
        height: 0
        visible: root.panel.planAskBar
    }

    // The bottom card, always the last member. Still missing: the bottom
    // bar's day section, status line and tools; until they come it takes no
    // room.
    Item {
        id: bottomCard
        anchors.top: askBar.bottom
        width: parent.width
        height: 0
    }
}
