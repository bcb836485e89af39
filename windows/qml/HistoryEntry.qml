import QtQuick
import Brenvix

// The page of one history entry: its headline, what happened and when, the
// message of its item, its own text in the form its kind gives, and under a
// hairline the bar of its actions. `entry` holds every text and choice.
Item {
    id: root
    required property HistoryEntryModel entry
    readonly property real columnWidth: Math.min(width - 64, entry.maxWidth)

    // Another entry gets a fresh page, scrolled to its top.
    Loader {
        id: page
        anchors.top: parent.top
        anchors.bottom: bar.visible ? bar.top : parent.bottom
        width: parent.width
        readonly property string shownId: root.entry.entryId
        onShownIdChanged: {
            active = false
            active = true
        }
        sourceComponent: pageBody
    }
    Component {
        id: pageBody
        Flickable {
            id: scroll
            objectName: "entryScroll"
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 64
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds

            Column {
                id: body
                x: (parent.width - width) / 2
                y: 32
                width: root.columnWidth
                spacing: 20

                Column {
                    width: parent.width
                    spacing: 6
                    TextEdit {
                        width: parent.width
                        text: root.entry.headline
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: Theme.primary
                        font.pointSize: 24 * Theme.pointScale
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: root.entry.sentenceLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.inkSecondary
                        font.pointSize: 13 * Theme.pointScale
                    }
                }

                // The message of the entry's item, with who it is from.
                Row {
                    visible: root.entry.hasQuote
                    width: parent.width
                    spacing: 12
                    Avatar {
                        id: quoteFace
                        size: 28
                        width: 28
                        height: 28
                        name: root.entry.quoteName
                    }
                    Column {
                        width: parent.width - quoteFace.width - parent.spacing
                        spacing: 4
                        Text {
                            width: parent.width
                            text: root.entry.quoteName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.primary
                            font.pointSize: 14 * Theme.pointScale
                            font.weight: Font.Medium
                        }
                        TextEdit {
                            id: quoteText
                            width: parent.width
                            height: Math.min(implicitHeight, 8 * (fontInfo.lineSpacing + root.entry.quoteLineSpacing) + 4)
                            clip: true
                            FontMetrics { id: fontInfo; font: quoteText.font }
                            Component.onCompleted: root.entry.spaceLines(textDocument, root.entry.quoteLineSpacing)
                            text: root.entry.quote
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            color: Theme.secondary
                            font.pointSize: 14 * Theme.pointScale
                        }
                    }
                }

                // The entry's own text, framed for what was sent, boxed in a
                // monospaced face for a command.
                Item {
                    visible: root.entry.textForm !== ""
                    width: parent.width
                    height: visible ? textBox.height : 0
                    Rectangle {
                        id: textBox
                        readonly property bool boxed: root.entry.textForm === "sent" || root.entry.textForm === "code"
                        readonly property real pad: root.entry.textForm === "sent" ? 16 : root.entry.textForm === "code" ? 10 : 0
                        width: parent.width
                        height: ownText.implicitHeight + 2 * pad
                        radius: root.entry.textForm === "sent" ? 10 : 6
                        color: root.entry.textForm === "code" ? Theme.hoverWash : "transparent"
                        border.width: root.entry.textForm === "sent" ? 1 : 0
                        border.color: Theme.hairline
                        TextEdit {
                            id: ownText
                            Component.onCompleted: root.entry.spaceLines(textDocument, root.entry.textLineSpacing)
                            x: textBox.pad
                            y: textBox.pad
                            width: parent.width - 2 * textBox.pad
                            text: root.entry.text
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: root.entry.textForm !== "answered" && root.entry.textForm !== "plain"
                            wrapMode: TextEdit.Wrap
                            color: root.entry.textForm === "plain" ? Theme.secondary : Theme.primary
                            font.family: root.entry.textForm === "sent" ? "serif"
                                         : root.entry.textForm === "code" ? "monospace" : Qt.application.font.family
                            font.pointSize: (root.entry.textForm === "sent" ? 17 : root.entry.textForm === "code" ? 13 : 14)
                                            * Theme.pointScale
                        }
                    }
                }
            }
        }

    }
    // The bar of actions, only with a button to show.
    Column {
        id: bar
        visible: root.entry.showsBar
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle { width: parent.width; height: 1; color: Theme.hairline }
        Item {
            width: parent.width
            height: root.entry.barHeight + 24
            Row {
                x: (parent.width - root.columnWidth) / 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PrimaryButton {
                    visible: root.entry.primary !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.primary
                    tint: Paper.paperAliasColorA
                    onClicked: root.entry.openEntry()
                }
                QuietButton {
                    visible: root.entry.original !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.original
                    onClicked: root.entry.openOriginal()
                }
            }
            IconButton {
                id: more
                visible: root.entry.hasMore
                x: (parent.width + root.columnWidth) / 2 - width
                anchors.verticalCenter: parent.verticalCenter
                width: root.entry.barHeight
                height: root.entry.barHeight
                symbol: "ellipsis"
                help: root.entry.moreHelp
                // Built afresh at every click.
                onClicked: {
                    const choices = []
                    const titles = root.entry.buildMenu()
                    const builtFor = root.entry.entryId
                    for (let i = 0; i < titles.length; ++i) {
                        const at = i
                        choices.push({ title: titles[i].title.replace(/&/g, "&&"), run: () => root.entry.pick(builtFor, at) })
                    }
                    moreMenu.choices = choices
                    moreMenu.openUnder(more, PopUpMenus.Right)
                }
            }
            PopUpMenu { id: moreMenu }
        }
    }
}
