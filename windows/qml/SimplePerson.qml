import QtQuick
import Brenvix

// The simple look's page of one person or company: the name, how soon
// replies go, the star and Close; what lies open with them, what is waited
// on, and the last things done; beside the list the picked one. The list
// column takes the keys; every text and rule comes from `page`.
FocusScope {
    id: root
    required property SimplePersonModel page
    // The window's toast line, over the pane.
    property SimpleToastModel toast: null

    Component.onCompleted: listColumn.forceActiveFocus()
    // Another person's page starts afresh: at the top, with the keys.
    onPageChanged: {
        scroll.contentY = 0
        listColumn.forceActiveFocus()
    }
    // The item's body knows whether its window has the keys, as the list's
    // own pane does.
    Binding {
        target: root.page.body
        property: "windowActive"
        value: root.Window.active
    }

    Connections {
        target: root.page
        function onFocusListAsked() { listColumn.forceActiveFocus() }
        // The new pick's row comes into view with the least movement.
        function onPickMoved(key) {
            const row = rowItems.itemFor(key)
            if (!row)
                return
            const top = row.y
            const bottom = row.y + row.height
            follow.stop()
            let to = scroll.contentY
            if (top < scroll.contentY)
                to = top
            else if (bottom > scroll.contentY + scroll.height)
                to = bottom - scroll.height
            if (to === scroll.contentY)
                return
            // A short glide, not a jump.
            follow.from = scroll.contentY
            follow.to = to
            follow.restart()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowPaper
    }

    FocusScope {
        id: listColumn
        width: root.page.listWidth
        height: parent.height
        activeFocusOnTab: true
        Keys.onPressed: (event) => {
            event.accepted = root.page.key(event.key, event.modifiers, event.text, event.isAutoRepeat)
        }

        Column {
            id: header
            x: 20
            y: 18
            width: parent.width - 40
            spacing: 2
            Item {
                width: parent.width
                height: Math.max(26, nameText.implicitHeight)
                Text {
                    id: nameText
                    anchors.left: parent.left
                    anchors.right: buttons.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pointSize: 20 * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    HoverHandler { id: nameHover }
                    KitToolTip {
                        text: root.page.nameHelp
                        shown: nameHover.hovered
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    IconButton {
                        symbol: root.page.starSymbol
                        help: root.page.starHelp
                        isActive: root.page.starred
                        onClicked: root.page.toggleStar()
                    }
                    IconButton {
                        symbol: "xmark"
                        help: root.page.closeHelp
                        onClicked: root.page.close()
                    }
                }
            }
            Text {
                visible: root.page.sentence !== ""
                width: parent.width
                text: root.page.sentence
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.inkSecondary
                font.pointSize: 13 * Theme.pointScale
            }
        }

        // The rows fade out at an edge while more lies beyond it.
        ScrollEdgeFades {
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            width: parent.width
            flickable: scroll
            Flickable {
                id: scroll
                objectName: "personRows"
                anchors.fill: parent
                NumberAnimation {
                    id: follow
                    target: scroll
                    property: "contentY"
                    duration: Appearance.reduceMotion ? 150 : 200
                    easing.type: Easing.OutCubic
                }
                clip: true
                contentWidth: width
                contentHeight: rowColumn.implicitHeight + 8
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                // The rows are made whole: a person's page holds few.
                Column {
                    id: rowColumn
                    x: 8
                    width: parent.width - 16
                    Repeater {
                        id: rowItems
                        model: root.page.rows
                        function itemFor(key) {
                            for (let i = 0; i < count; ++i) {
                                const it = itemAt(i)
                                if (it && it.key === key)
                                    return it
                            }
                            return null
                        }
                        delegate: Item {
                            id: rowPlace
                            required property var modelData
                            readonly property string key: modelData.key
                            width: rowColumn.width
                            height: modelData.kind === "divider" ? 21 : line.height
                            Rectangle {
                                visible: rowPlace.modelData.kind === "divider"
                                x: 12
                                y: 10
                                width: parent.width - 24
                                height: 1
                                color: Theme.hairline
                            }
                            Loader {
                                id: line
                                active: rowPlace.modelData.kind !== "divider"
                                width: parent.width
                                height: item ? item.implicitHeight : 0
                                sourceComponent: SimpleRow {
                                    row: rowPlace.modelData.row
                                    selected: rowPlace.key === root.page.shownKey
                                    // A history line is never drawn chosen.
                                    chosen: rowPlace.modelData.kind === "item" && root.page.chosen
                                    onClicked: root.page.click(rowPlace.modelData.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: hairline
        x: listColumn.width
        width: 1
        height: parent.height
        color: Theme.hairline
    }

    Rectangle {
        id: pane
        x: hairline.x + 1
        width: parent.width - x
        height: parent.height
        color: Theme.solidFill
        Text {
            visible: root.page.detail === "nothing"
            anchors.centerIn: parent
            text: root.page.nothingText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: 13 * Theme.pointScale
        }
        // The picked item in the simple look's compact card.
        FocusScope {
            anchors.fill: parent
            visible: root.page.detail === "item"
            Loader {
                anchors.fill: parent
                active: root.page.card.hasItem
                sourceComponent: SimpleItemCard { card: root.page.card }
            }
        }
        HistoryEntry {
            anchors.fill: parent
            visible: root.page.detail === "entry"
            entry: root.page.entry
        }
        Loader {
            active: root.toast !== null
            anchors.fill: parent
            sourceComponent: Item {
                SimpleToast {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: root.toast.bottomGap
                    width: parent.width - 48
                    toast: root.toast
                }
            }
        }
    }
}
