import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The person view of the panel: a header with the person's face, name and
// how things go between them, the blocks of what stands open, and a footer
// with the key hint. It takes the focus when shown; the keys go to the
// model, which answers whether it used them. Names, titles and lines from
// outside are shown as plain text.
//   PersonView { view: <PersonViewModel> }
FocusScope {
    id: root

    required property PersonViewModel view
    Environment.glassSea: view.glassSea
    // The measured height of the scrolled content, until it is measured.
    property real contentHeight: view.firstContentHeight

    implicitWidth: 392
    // In a window the scroll area takes the height the view is given; the
    // view asks for the content's own.
    implicitHeight: header.height + (view.inWindow ? root.contentHeight : scroller.height) + divider.height
                    + footer.height
    focus: true
    activeFocusOnTab: true
    // The edge fades start once the view has its size: a layer switched on
    // while the view is still being sized crashes the scene graph.
    property bool settled: false
    Component.onCompleted: {
        forceActiveFocus()
        Qt.callLater(() => root.settled = true)
    }
    Keys.onPressed: (event) => {
        event.accepted = root.view.pressKey(event.key, event.text, event.modifiers, event.isAutoRepeat)
    }

    Component {
        id: rowMenu
        RowMenu {}
    }
    function showMenu(id) {
        const menu = root.view.itemMenu(id)
        if (!menu)
            return
        const shown = rowMenu.createObject(root, { menu: menu })
        shown.closed.connect(() => shown.destroy())
        shown.popup()
    }

    // The header: face, name and notes, the star and the way out.
    Item {
        id: header
        width: root.width
        height: headerRow.height + 2 * root.view.headerPadding

        Row {
            id: headerRow
            x: root.view.headerPadding
            y: root.view.headerPadding
            width: parent.width - 2 * root.view.headerPadding
            spacing: 8

            Item {
                id: faceBox
                anchors.verticalCenter: parent.verticalCenter
                width: root.view.face.size
                height: width
                Avatar {
                    visible: !root.view.face.logo
                    anchors.fill: parent
                    size: parent.width
                    name: root.view.face.name
                    symbol: root.view.face.symbol
                    photo: root.view.face.photo
                }
                LogoFace {
                    visible: root.view.face.logo
                    anchors.fill: parent
                    size: parent.width
                    asset: root.view.face.asset
                    ink: root.view.face.ink
                }
            }
            Column {
                id: nameColumn
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, headerRow.width - faceBox.width - buttons.width - 2 * headerRow.spacing - 8)
                spacing: 2
                Row {
                    width: parent.width
                    spacing: 6
                    Text {
                        id: nameText
                        width: Math.min(implicitWidth, parent.width - (note.visible ? Math.min(note.implicitWidth, parent.width / 2) + 6 : 0))
                        text: root.view.name
                        textFormat: Text.PlainText
                        elide: root.view.nameCutInMiddle ? Text.ElideMiddle : Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.primary
                        font.pointSize: 13.5 * Theme.pointScale
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        id: note
                        visible: text !== ""
                        anchors.baseline: nameText.baseline
                        width: Math.min(implicitWidth, parent.width - nameText.width - 6)
                        text: root.view.nameNote
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: root.view.nothingOpen
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Repeater {
                    model: root.view.relationshipLines
                    delegate: Text {
                        required property var modelData
                        width: nameColumn.width
                        text: modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        HoverHandler { id: lineHover }
                        C.ToolTip.visible: lineHover.hovered
                        C.ToolTip.text: modelData.help
                        C.ToolTip.delay: Theme.toolTipDelay
                    }
                }
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                QuietButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.view.starSymbol)
                    tint: root.view.priority ? Paper.sea : undefined
                    help: root.view.starHelp
                    Accessible.name: root.view.starAccessibleName
                    onClicked: root.view.togglePriority()
                }
                QuietButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.leaveText
                    help: root.view.leaveHelp
                    onClicked: root.view.close()
                }
            }
        }
    }

    ScrollEdgeFades {
        id: scroller
        y: header.height
        width: root.width
        height: root.view.inWindow
                ? Math.max(0, root.height - header.height - divider.height - footer.height)
                : Math.min(root.contentHeight, root.view.scrollHeightLimit)
        flickable: flick
        backdrop: Theme.windowPaper
        topFade: root.settled ? edges.top : 0
        bottomFade: root.settled ? edges.bottom : 0

        ScrollFadeLook {
            id: edges
            offset: flick.contentY - flick.originY
            contentHeight: flick.contentHeight
            viewHeight: flick.height
        }

        Flickable {
            id: flick
            objectName: "personScroll"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.height + root.view.bodyPadding
            // The row the keys pick scrolls into view, with the quick spring,
            // once the rows are laid out for it.
            readonly property string picked: root.view.picked
            onPickedChanged: Qt.callLater(revealPicked)
            function pickedRow(item) {
                if (item.keyPicked === true)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = pickedRow(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            function revealPicked() {
                const row = flick.picked !== "" ? pickedRow(body) : null
                if (row)
                    reveal.show(row)
            }
            ScrollIntoView {
                id: reveal
                flickable: flick
            }
            C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
            onContentHeightChanged: root.contentHeight = contentHeight

            Column {
                id: body
                x: (flick.width - width) / 2
                width: root.view.inWindow
                       ? Math.min(flick.width, root.view.contentWidthLimit) - 2 * root.view.bodyPadding
                       : flick.width - 2 * root.view.bodyPadding
                spacing: root.view.blockSpacing

                // The prep controls, above the next meeting; made while
                // shown, so the offer is noted when they are on screen.
                Loader {
                    active: root.view.prep !== null
                    visible: active
                    width: body.width
                    sourceComponent: PrepControls {
                        width: body.width
                        controls: root.view.prep
                    }
                }

                // The next meeting.
                Rectangle {
                    visible: root.view.nextMeeting.title !== undefined
                    width: body.width
                    height: visible ? meetingRow.height + 16 : 0
                    radius: 8
                    color: Theme.raisedFill
                    Row {
                        id: meetingRow
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 10
                        Item {
                            width: 26
                            height: 26
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.12)
                            }
                            Text {
                                anchors.centerIn: parent
                                text: Kit.glyph("video")
                                textFormat: Text.PlainText
                                color: Paper.sea
                                font.pointSize: 12 * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, meetingRow.width - 26 - joinButton.width - 3 * meetingRow.spacing)
                            spacing: 1
                            Text {
                                width: parent.width
                                text: root.view.nextMeeting.title || ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.primary
                                font.pointSize: 13 * Theme.pointScale
                                font.weight: Font.Medium
                            }
                            Text {
                                width: parent.width
                                text: root.view.nextMeeting.when || ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.secondary
                                font.pointSize: Theme.captionSize * Theme.pointScale
                            }
                        }
                        QuietButton {
                            id: joinButton
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.view.nextMeeting.joins === true
                            width: visible ? implicitWidth : 0
                            text: root.view.joinText
                            tint: Paper.sea
                            help: root.view.nextMeeting.joinHelp || ""
                            onClicked: root.view.join()
                        }
                    }
                }

                // The chat about them, padded 4 on both sides.
                PersonChatSection {
                    x: 4
                    width: body.width - 8
                    section: root.view.chat
                }

                Repeater {
                    model: root.view.sections
                    delegate: Column {
                        id: section
                        required property var modelData
                        width: body.width
                        spacing: 2
                        SectionLabel {
                            width: parent.width
                            title: section.modelData.title
                            trailing: section.modelData.count
                            inset: 4
                        }
                        Repeater {
                            model: section.modelData.rows
                            delegate: LedgerRow {
                                required property var modelData
                                width: section.width
                                row: modelData
                                onOpened: root.view.open(modelData.id)
                                onMenuAsked: root.showMenu(modelData.id)
                                readonly property bool keyPicked: modelData.selected
                            }
                        }
                    }
                }

                Column {
                    visible: root.view.files.length > 0
                    width: body.width
                    spacing: 4
                    SectionLabel {
                        width: parent.width
                        title: root.view.filesTitle
                        inset: 4
                    }
                    Repeater {
                        model: root.view.files
                        delegate: Text {
                            required property var modelData
                            leftPadding: 4
                            rightPadding: 4
                            width: Math.min(implicitWidth, body.width)
                            text: Kit.glyph("doc") + " " + modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Paper.sea
                            font.pointSize: Theme.captionSize * Theme.pointScale
                            Accessible.role: Accessible.Link
                            Accessible.name: modelData.label
                            Accessible.onPressAction: root.view.openFile(modelData.id)
                            HoverHandler {
                                id: fileHover
                                cursorShape: modelData.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                            }
                            TapHandler {
                                enabled: modelData.opens
                                onTapped: root.view.openFile(modelData.id)
                            }
                            C.ToolTip.visible: fileHover.hovered
                            C.ToolTip.text: modelData.help
                            C.ToolTip.delay: Theme.toolTipDelay
                        }
                    }
                }

                // Their prep steps, after the Drive files.
                Loader {
                    active: root.view.prepSteps !== null
                    visible: active
                    width: body.width
                    sourceComponent: PrepStepsEditor {
                        width: body.width
                        editor: root.view.prepSteps
                    }
                }

                Column {
                    visible: root.view.lately.length > 0
                    width: body.width
                    spacing: 2
                    SectionLabel {
                        width: parent.width
                        title: root.view.latelyTitle
                        inset: 4
                    }
                    Repeater {
                        model: root.view.lately
                        delegate: Item {
                            id: entry
                            required property var modelData
                            width: body.width
                            height: entryRow.height + 8
                            Row {
                                id: entryRow
                                x: 8
                                y: 4
                                width: parent.width - 16
                                spacing: 8
                                Text {
                                    width: 14
                                    text: Kit.glyph(entry.modelData.symbol)
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    color: Theme.secondary
                                    font.pointSize: 10 * Theme.pointScale
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    id: entryLine
                                    width: Math.min(implicitWidth, entryRow.width - 14 - entryAge.width - 3 * entryRow.spacing - 8)
                                    text: entry.modelData.line
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: Theme.primary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                                Text {
                                    width: Math.max(0, entryRow.width - 14 - entryLine.width - entryAge.width - 3 * entryRow.spacing - 8)
                                    text: entry.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: Theme.inkSecondary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                                Item { width: 8; height: 1 }
                                Text {
                                    id: entryAge
                                    text: entry.modelData.age
                                    textFormat: Text.PlainText
                                    color: Theme.inkSecondary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                            }
                        }
                    }
                }

                Text {
                    visible: text !== ""
                    width: body.width
                    topPadding: 24
                    bottomPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.view.emptyText
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }

    Rectangle {
        id: divider
        y: scroller.y + scroller.height
        width: root.width
        height: 1
        color: Paper.rule
        opacity: 0.6
    }

    Item {
        id: footer
        y: divider.y + divider.height
        width: root.width
        height: footerRow.height + 14
        Row {
            id: footerRow
            x: 12
            y: 7
            width: parent.width - 24
            spacing: 12
            Text {
                id: footerHint
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, footerRow.width - footerKeys.width - footerRow.spacing)
                text: root.view.footerText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Row {
                id: footerKeys
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                KeyHint {
                    anchors.verticalCenter: parent.verticalCenter
                    key: root.view.footerKey
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.footerKeyText
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }
}
