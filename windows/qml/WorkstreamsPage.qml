import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Brenvix

// The workstreams page: while no map exists the busy row alone; then the
// header, the one-time intro, the "Needs you now" chips, and the body's
// rows (areas with their cards, or the opened workstream, then the unsure
// group). The page object holds every text, choice and measure, and what
// the dialogs' fields hold.
Item {
    id: root

    required property WorkstreamsPageState page
    readonly property var size: page.layout
    readonly property var head: page.header
    readonly property var words: page.dialogs

    implicitHeight: page.busy ? busyRow.implicitHeight : column.implicitHeight

    // While no map exists.
    Row {
        id: busyRow
        visible: root.page.busy
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: root.size.busyPadding
        bottomPadding: root.size.busyPadding
        spacing: root.size.busySpacing
        C.BusyIndicator {
            visible: root.page.busySpinning
            running: visible && root.visible
            implicitWidth: root.size.spinner
            implicitHeight: root.size.spinner
            padding: 0
            palette.dark: Theme.inkSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.busyText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }

    Column {
        id: column
        visible: !root.page.busy
        width: parent.width
        spacing: root.size.sectionSpacing

        // The header: back and the opened workstream's area, or the title;
        // the filter and the menu.
        Item {
            id: headerRow
            width: parent.width
            // Every part on one baseline, the lowest of theirs.
            readonly property real firstBaseline: Math.max(back.visible ? back.baselineOffset : 0,
                                                      area.visible ? area.baselineOffset : 0,
                                                      title.visible ? title.baselineOffset : 0,
                                                      mine.baselineOffset, more.baselineOffset)
            implicitHeight: Math.max(lead.height, trail.height)
            Row {
                id: lead
                x: root.size.headerPadding
                spacing: root.size.headerSpacing
                height: Math.max(0, ...Array.from(children, part => part.visible ? part.y + part.height : 0))
                QuietButton {
                    id: back
                    y: headerRow.firstBaseline - baselineOffset
                    visible: root.head.zoomed
                    text: root.head.backTitle
                    symbol: root.head.backSymbol
                    tint: Paper.sea
                    help: root.head.backHelp
                    onClicked: root.page.allWork()
                }
                Text {
                    id: area
                    visible: root.head.zoomed
                    y: headerRow.firstBaseline - baselineOffset
                    text: root.head.areaText
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Text {
                    id: title
                    visible: !root.head.zoomed
                    y: headerRow.firstBaseline - baselineOffset
                    text: root.head.title
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.primary
                    font.pointSize: root.size.titleSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }
            Row {
                id: trail
                anchors.right: parent.right
                anchors.rightMargin: root.size.headerPadding
                spacing: root.size.headerSpacing
                height: Math.max(mine.y + mine.height, more.y + more.height)
                QuietButton {
                    id: mine
                    y: headerRow.firstBaseline - baselineOffset
                    text: root.head.mineTitle
                    tint: root.head.mineTinted ? Paper.duskInk : undefined
                    selected: root.head.mineTinted
                    help: root.head.mineHelp
                    onClicked: root.page.toggleMineOnly()
                }
                IconButton {
                    id: more
                    y: headerRow.firstBaseline - baselineOffset
                    symbol: root.head.moreSymbol
                    help: root.head.moreHelp
                    onClicked: moreMenu.popup(more, 0, more.height)
                    contentItem: Text {
                        text: Kit.glyph(more.symbol)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.inkSecondary
                        font.pointSize: root.size.moreSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                }
            }
            C.Menu {
                id: moreMenu
                palette.base: Paper.panelOpaqueSurface
                palette.window: Paper.panelOpaqueSurface
                C.MenuItem {
                    id: again
                    text: root.head.groupAgainTitle
                    onTriggered: root.page.groupAgain()
                    C.ToolTip.visible: hovered
                    C.ToolTip.text: root.head.groupAgainHelp
                    contentItem: Text {
                        leftPadding: again.leftPadding
                        text: again.text
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        color: again.enabled ? Theme.primary : Theme.inkSecondary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                }
            }
        }

        // The intro, until the user has seen it.
        Rectangle {
            visible: root.page.introShown
            width: parent.width
            implicitHeight: introRow.implicitHeight + 2 * root.size.introPadding
            radius: root.size.radius
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.introFill)
            Row {
                id: introRow
                x: root.size.introPadding
                y: root.size.introPadding
                width: parent.width - 2 * root.size.introPadding
                spacing: root.size.introSpacing
                Text {
                    id: introMark
                    text: Kit.glyph(root.head.introSymbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    width: introRow.width - introMark.width - close.width - 2 * introRow.spacing
                    text: root.page.introText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                IconButton {
                    id: close
                    symbol: root.head.introCloseSymbol
                    help: root.head.introCloseHelp
                    onClicked: root.page.dismissIntro()
                }
            }
        }

        // What needs the user now.
        Flow {
            visible: chips.count > 0
            width: parent.width
            leftPadding: root.size.chipsPadding
            rightPadding: root.size.chipsPadding
            spacing: root.size.chipSpacing
            Text {
                topPadding: root.size.chipPadY
                bottomPadding: root.size.chipPadY
                rightPadding: 2
                text: root.page.chipsLabel
                textFormat: Text.PlainText
                color: Paper.coral
                font.pointSize: root.size.chipsLabelSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Repeater {
                id: chips
                model: root.page.chips
                delegate: T_Chip {}
            }
        }

        // The body, as tall as its rows (the page scrolls as a whole).
        // Rows that come (a card unfolds, a workstream opens, an item
        // moves in) fade in, rows that go fade out, and the rows between
        // move to their new places. The body gives up its height as the
        // rows that go fade, so they stay drawn till then.
        ListView {
            id: body
            property real held: 0
            width: parent.width
            height: Math.max(contentHeight, held)
            interactive: false
            Connections {
                target: root.page.rows
                function onRowsAboutToBeRemoved() {
                    body.held = body.height
                    shrinking.restart()
                }
            }
            NumberAnimation on held {
                id: shrinking
                running: false
                to: 0
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }
            model: root.page.rows
            delegate: WorkstreamRow {
                width: column.width
                page: root.page
                onStreamMenu: (streamID, at) => root.openMenu(() => root.page.openStreamMenu(streamID), at)
                onItemMenu: (loopID, at) => root.openMenu(() => root.page.openItemMenu(loopID), at)
            }
            add: Transition {
                NumberAnimation {
                    property: "opacity"; from: 0; to: 1
                    duration: Theme.changeDuration; easing.type: Theme.changeEasing
                }
            }
            remove: FadeOut {}
            displaced: Transition {
                NumberAnimation { properties: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
        }
    }

    component T_Chip: C.AbstractButton {
        id: chipButton
        required property var chip
        leftPadding: root.size.chipPadX
        rightPadding: root.size.chipPadX
        topPadding: root.size.chipPadY
        bottomPadding: root.size.chipPadY
        Accessible.name: chipButton.chip.text
        onClicked: root.page.openChip(chipButton.chip.id)
        KitToolTip { text: chipButton.chip.help; shown: chipButton.hovered }
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(Paper.dusk.r, Paper.dusk.g, Paper.dusk.b,
                           chipButton.chip.focused ? root.size.chipFocusedFill : root.size.chipFill)
        }
        contentItem: Text {
            text: chipButton.chip.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Paper.coral
            font.pointSize: root.size.chipSize * Theme.pointScale
            font.weight: Font.Medium
        }
    }

    // Builds the menu's entries, then opens it under the pointer's row.
    function openMenu(build, at) {
        build()
        if (page.menu.length > 0)
            contextMenu.popup(at, 0, at.height)
    }
    WorkstreamMenu {
        id: contextMenu
        page: root.page
    }

    C.Dialog {
        id: renameDialog
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: root.size.dialogWidth
        modal: true
        focus: true
        visible: root.page.renameOpen
        title: root.words.renameTitle
        closePolicy: C.Popup.CloseOnEscape
        onRejected: root.page.cancelRename()
        background: Rectangle {
            radius: root.size.dialogRadius
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
        }
        header: Text {
            padding: root.size.dialogPadding
            text: renameDialog.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        contentItem: PaperTextField {
            focus: true
            text: root.page.renameText
            placeholderText: root.words.renamePlaceholder
            placeholderTextColor: Theme.tertiary
            onTextEdited: root.page.renameText = text
            onAccepted: root.page.rename()
        }
        footer: Row {
            padding: root.size.dialogPadding
            spacing: root.size.dialogSpacing
            layoutDirection: Qt.RightToLeft
            PrimaryButton {
                text: root.words.renameButton
                tint: Paper.paperAliasColorA
                onClicked: root.page.rename()
            }
            QuietButton {
                text: root.words.cancel
                onClicked: root.page.cancelRename()
            }
        }
    }

    C.Dialog {
        id: newDialog
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: root.size.dialogWidth
        modal: true
        focus: true
        visible: root.page.newOpen
        title: root.words.newTitle
        closePolicy: C.Popup.CloseOnEscape
        onRejected: root.page.cancelNew()
        background: Rectangle {
            radius: root.size.dialogRadius
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
        }
        header: Text {
            padding: root.size.dialogPadding
            text: newDialog.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        contentItem: Column {
            spacing: root.size.dialogSpacing
            Text {
                width: parent.width
                text: root.words.newMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            PaperTextField {
                width: parent.width
                focus: true
                text: root.page.newName
                placeholderText: root.words.newNamePlaceholder
                placeholderTextColor: Theme.tertiary
                onTextEdited: root.page.newName = text
            }
            PaperTextField {
                width: parent.width
                text: root.page.newArea
                placeholderText: root.words.newAreaPlaceholder
                placeholderTextColor: Theme.tertiary
                onTextEdited: root.page.newArea = text
            }
        }
        footer: Row {
            padding: root.size.dialogPadding
            spacing: root.size.dialogSpacing
            layoutDirection: Qt.RightToLeft
            PrimaryButton {
                text: root.words.newButton
                tint: Paper.paperAliasColorA
                onClicked: root.page.moveToNew()
            }
            QuietButton {
                text: root.words.cancel
                onClicked: root.page.cancelNew()
            }
        }
    }
}
