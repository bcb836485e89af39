import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One item of the where-you-are card: who and what, how long ago, a dot
// when new, "This page" for the item in front, its notes under it; a click
// opens it where it lives (or closes its open draft). Hovering offers Later
// and Done in the corner; the "Draft" capsule (always on the first row)
// opens the draft in the row, to send at once or review in the main window.
// A right click opens the row's menu in a window of its own (the panel's
// window is only as large as the card); screen readers get Later and Done
// as named actions, hovered or not.
//   WhereYouAreRow { card: <WhereYouAreCardModel>; row: <one of card.rows>; ink: ... }
NamedActionsItem {
    id: root
    required property var card
    required property var row
    property color ink: "#ffffff"
    readonly property var words: card.words
    readonly property bool isOpen: card.opened === row.id
    readonly property bool hovering: hover.hovered
    readonly property bool buttonsShown: hovering && !isOpen

    implicitHeight: column.height + 12
    Accessible.role: Accessible.ListItem
    Accessible.name: row.who
    actionNames: card.rowActionNames
    onActionTriggered: (name) => root.card.rowAction(root.row.id, name)

    HoverHandler { id: hover }
    KitToolTip {
        text: root.row.why
        shown: root.hovering && !root.isOpen
        delay: Theme.toolTipDelay
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, root.isOpen ? 0.06 : root.hovering ? 0.04 : 0)
    }

    Column {
        id: column
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 8

        Item {
            id: main
            width: parent.width
            height: Math.max(26, lines.height)

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.card.openItem(root.row.id)
            }
            Avatar {
                size: 26
                name: root.row.avatarName
                photo: root.row.photo
            }
            Column {
                id: lines
                x: 36
                width: parent.width - 36
                spacing: 2

                Item {
                    width: parent.width
                    height: who.height
                    Rectangle {
                        id: dot
                        visible: root.row.isNew
                        width: 6
                        height: 6
                        radius: 3
                        // Its bottom edge 2 above the name's baseline.
                        y: who.y + who.baselineOffset - 2 - height
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: root.words.fresh
                    }
                    Text {
                        id: who
                        x: dot.visible ? 12 : 0
                        width: Math.min(implicitWidth, parent.width - x - here.width - age.width - 12)
                        text: root.row.who
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.ink
                        font.pointSize: 14 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: here
                        visible: root.row.isHere
                        width: visible ? implicitWidth : 0
                        x: who.x + who.width + 6
                        anchors.baseline: who.baseline
                        text: root.words.thisPage
                        textFormat: Text.PlainText
                        color: root.ink
                        opacity: 0.72
                        font.pointSize: 12 * Theme.pointScale
                    }
                    Text {
                        id: age
                        anchors.right: parent.right
                        anchors.baseline: who.baseline
                        text: root.row.age
                        textFormat: Text.PlainText
                        color: root.ink
                        opacity: root.buttonsShown ? 0 : 0.72
                        font.pointSize: 12 * Theme.pointScale
                    }
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: root.row.what
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: root.ink
                    opacity: 0.7
                    font.pointSize: 13 * Theme.pointScale
                }
                Repeater {
                    model: root.row.notes
                    delegate: Item {
                        required property var modelData
                        width: lines.width
                        height: noteText.height + 4
                        Text {
                            y: 4
                            width: 14
                            anchors.baseline: noteText.baseline
                            text: Kit.glyph(modelData.symbol)
                            textFormat: Text.PlainText
                            color: root.ink
                            opacity: 0.72
                            font.pointSize: 11 * Theme.pointScale
                        }
                        Text {
                            id: noteText
                            x: 21
                            y: 4
                            width: parent.width - 21
                            text: modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: root.ink
                            opacity: 0.85
                            font.pointSize: 13 * Theme.pointScale
                        }
                    }
                }
            }
        }

        // Pulled up 4 towards the headline.
        Item {
            visible: root.row.hasDraft && !root.isOpen && (root.hovering || root.row.isFirst)
            x: 36
            width: draftCapsule.width
            height: draftCapsule.height - 4
            SoftCapsule {
                id: draftCapsule
                y: -4
                height: 22
                size: 11.5
                title: root.words.draft
                ink: root.ink
                onClicked: root.card.viewDraft(root.row.id)
            }
        }

        // The open draft comes down from the top edge, its whole height, as
        // it fades in, and goes back up as it fades out. Its room is there
        // while it shows: the card tells the panel its size once for each
        // change.
        EdgeSlot {
            id: draftSlot
            objectName: "draftSlot"
            x: 36
            width: parent.width - 36
            grows: false
            shown: draftPanel.shown ? 1 : 0
            Behavior on shown { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            Column {
                id: draftPanel
                objectName: "draftPanel"
                readonly property bool shown: root.row.hasDraft && root.isOpen
                enabled: shown
                width: parent.width
                spacing: 10

                Flickable {
                    id: draftScroll
                    width: parent.width
                    height: Math.min(130, draftText.implicitHeight)
                    contentHeight: draftText.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // A long draft scrolls, and shows that it does.
                    C.ScrollBar.vertical: C.ScrollBar {
                        policy: draftScroll.contentHeight > draftScroll.height ? C.ScrollBar.AlwaysOn : C.ScrollBar.AsNeeded
                    }
                    TextEdit {
                        id: draftText
                        width: draftScroll.width
                        text: root.row.draft
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: root.ink
                        font.pointSize: 13 * Theme.pointScale
                    }
                }
                PrimaryCapsule {
                    height: 26
                    dark: root.ink.r > 0.5
                    title: root.row.canSend ? root.words.send : root.words.review
                    onClicked: root.row.canSend ? root.card.send(root.row.id) : root.card.review(root.row.id)
                }
            }
        }
    }

    // The hover buttons fade in and out.
    Row {
        opacity: root.buttonsShown ? 1 : 0
        visible: opacity > 0
        enabled: root.buttonsShown
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 4
        anchors.rightMargin: 4
        spacing: 2

        Repeater {
            model: [
                { symbol: "clock", help: root.words.later, later: true },
                { symbol: "checkmark", help: root.words.done, later: false }
            ]
            delegate: SoftCapsule {
                required property var modelData
                width: 24
                height: 22
                size: 11
                title: Kit.glyph(modelData.symbol)
                ink: root.ink
                fillOpacity: 0.1
                inkOpacity: 0.7
                Accessible.name: modelData.help
                KitToolTip { text: parent.modelData.help; shown: parent.hovered }
                onClicked: modelData.later ? root.card.later(root.row.id) : root.card.markDone(root.row.id)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            const menu = root.card.rowMenu(root.row.id)
            if (menu)
                menu.popup(root, mouse.x, mouse.y)
        }
    }
}
