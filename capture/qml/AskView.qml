import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The ask palette: the field, the day's line and the example buttons while
// the field is empty, the rows in runs under their headings with one
// highlighted, and the key hints. Everything shown and every key comes from
// the palette's C++ (AskViewModel); this only draws it.
//   AskView { ask: <AskViewModel> }
Item {
    id: root

    required property AskViewModel ask
    readonly property var look: ask.layout

    function takeFocus() { input.forceActiveFocus() }

    implicitWidth: 392
    implicitHeight: column.implicitHeight
    Component.onCompleted: input.forceActiveFocus()

    Connections {
        target: root.ask
        function onFocusField() { input.forceActiveFocus() }
        function onSelectionChanged() { list.positionViewAtIndex(root.ask.selection, ListView.Contain) }
    }

    Column {
        id: column
        width: parent.width
        height: root.ask.inWindow ? parent.height : implicitHeight

        // The field box.
        Item {
            width: parent.width
            implicitHeight: box.height + 2 * root.look.boxMargin
            Rectangle {
                id: box
                x: root.look.boxMargin
                y: root.look.boxMargin
                width: parent.width - 2 * root.look.boxMargin
                height: fieldRow.implicitHeight + 2 * root.look.fieldPadY
                radius: root.look.fieldRadius
                color: Theme.hoverWash
                border.width: 1
                border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.borderOpacity)
                Row {
                    id: fieldRow
                    x: root.look.fieldPadX
                    width: parent.width - 2 * root.look.fieldPadX
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.look.fieldSpacing
                    Text {
                        id: sparkle
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.glyph(root.ask.texts.fieldSymbol)
                        textFormat: Text.PlainText
                        color: Paper.sea
                        font.pointSize: root.look.iconSize * Theme.pointScale
                        font.weight: Font.Medium
                        Accessible.ignored: true
                    }
                    TextInput {
                        id: input
                        width: parent.width - sparkle.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.ask.query
                        onTextEdited: root.ask.query = text
                        color: Theme.primary
                        clip: true
                        selectByMouse: true
                        font.pointSize: root.look.fieldSize * Theme.pointScale
                        Keys.onPressed: (event) => { event.accepted = root.ask.pressKey(event.key) }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            visible: input.text === ""
                            text: root.ask.placeholder
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.tertiary
                            font: input.font
                        }
                        Accessible.role: Accessible.EditableText
                        Accessible.name: root.ask.placeholder
                    }
                }
            }
        }

        // How the day stands.
        Text {
            visible: text !== ""
            x: root.look.statusPadX
            width: parent.width - 2 * root.look.statusPadX
            bottomPadding: root.look.statusPadBottom
            text: root.ask.statusLine
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        // Lines to try.
        Item {
            visible: root.ask.examples.length > 0
            width: parent.width
            implicitHeight: visible ? chips.implicitHeight + root.look.chipsPadBottom : 0
            FlowLayout {
                id: chips
                x: root.look.chipsPadX
                width: parent.width - 2 * root.look.chipsPadX
                spacing: root.look.chipSpacing
                Text {
                    topPadding: root.look.tryPadY
                    bottomPadding: root.look.tryPadY
                    text: root.ask.texts.tryWord
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Repeater {
                    model: root.ask.examples
                    SoftButton {
                        required property string modelData
                        required property int index
                        text: modelData
                        tint: Paper.sea
                        help: root.ask.texts.exampleHelp
                        onClicked: root.ask.useExample(index)
                    }
                }
            }
        }

        // The rows.
        ListView {
            id: list
            visible: !root.ask.empty
            width: parent.width
            height: root.ask.inWindow
                    ? Math.max(root.look.windowMinHeight, column.height - y - divider.height - hints.height)
                    : (visible ? root.ask.listHeight : 0)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.ask.rows
            spacing: root.look.listSpacing
            leftMargin: root.look.listPadX
            rightMargin: root.look.listPadX
            bottomMargin: root.look.listPadBottom
            onContentHeightChanged: root.ask.setResultsHeight(contentHeight + root.look.listPadBottom)
            C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

            delegate: Column {
                id: entry
                required property int index
                required property string title
                required property string subtitle
                required property string symbol
                required property string person
                required property bool draftTint
                required property string heading
                required property bool firstRow
                required property string help
                readonly property bool selected: index === root.ask.selection
                readonly property color tint: draftTint ? Paper.seaglassInk : Paper.sea

                width: ListView.view.width - root.look.listPadX * 2

                Item {
                    visible: entry.heading !== ""
                    width: parent.width
                    height: visible ? heading.y + heading.implicitHeight : 0
                    SectionLabel {
                        id: heading
                        x: root.look.headingPadX
                        y: entry.firstRow ? 0 : root.look.headingTop
                        width: parent.width - 2 * root.look.headingPadX
                        title: entry.heading
                        inset: root.look.headingInset
                    }
                }
                Rectangle {
                    width: parent.width
                    height: rowLine.implicitHeight + 2 * root.look.rowPadY
                    radius: root.look.rowRadius
                    color: entry.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.tintOpacity)
                                          : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.subtitle === "" ? entry.title : entry.title + ", " + entry.subtitle
                    Accessible.selected: entry.selected
                    C.ToolTip.visible: hover.hovered
                    C.ToolTip.text: entry.help
                    C.ToolTip.delay: Theme.toolTipDelay

                    Row {
                        id: rowLine
                        x: root.look.rowPadX
                        width: parent.width - 2 * root.look.rowPadX
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: root.look.rowSpacing
                        Item {
                            width: root.look.markSize
                            height: root.look.markSize
                            anchors.verticalCenter: parent.verticalCenter
                            Avatar {
                                visible: entry.person !== ""
                                anchors.fill: parent
                                size: root.look.markSize
                                name: entry.person
                            }
                            Rectangle {
                                visible: entry.person === ""
                                anchors.fill: parent
                                radius: width / 2
                                color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, root.look.tintOpacity)
                                Text {
                                    anchors.centerIn: parent
                                    text: Kit.glyph(entry.symbol)
                                    textFormat: Text.PlainText
                                    color: entry.tint
                                    font.pointSize: root.look.symbolSize * Theme.pointScale
                                    font.weight: Font.DemiBold
                                    Accessible.ignored: true
                                }
                            }
                        }
                        Column {
                            width: parent.width - root.look.markSize - parent.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: root.look.lineSpacing
                            Text {
                                width: parent.width
                                text: entry.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.primary
                                font.pointSize: root.look.titleSize * Theme.pointScale
                                font.weight: Font.Medium
                            }
                            Text {
                                visible: entry.subtitle !== ""
                                width: parent.width
                                text: entry.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.secondary
                                font.pointSize: Theme.captionSize * Theme.pointScale
                            }
                        }
                    }
                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                        // Only a pointer that moves takes the highlight, not
                        // rows scrolled under a pointer at rest.
                        onHoveredChanged: if (hovered) root.ask.pointerOver(entry.index, point.scenePosition)
                        onPointChanged: if (hovered) root.ask.pointerOver(entry.index, point.scenePosition)
                    }
                    TapHandler { onTapped: root.ask.runRow(entry.index) }
                }
            }

        }

        Text {
            id: emptyText
            visible: root.ask.empty
            width: parent.width
            topPadding: root.look.emptyPadY
            // The list's own bottom padding below the text's.
            bottomPadding: root.look.emptyPadY + root.look.listPadBottom
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.ask.emptyText
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        // In a window the empty list still takes the height left over, so
        // the key hints stay at the bottom.
        Item {
            visible: root.ask.inWindow && root.ask.empty
            width: parent.width
            height: visible ? Math.max(0, column.height - y - divider.height - hints.height) : 0
        }

        Rectangle {
            id: divider
            width: parent.width
            height: 1
            color: Theme.hairline
            opacity: root.look.dividerOpacity
        }

        // The keys.
        Item {
            id: hints
            width: parent.width
            implicitHeight: hintRow.implicitHeight + 2 * root.look.hintsPadY
            Row {
                id: hintRow
                x: root.look.hintsPadX
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.look.hintsSpacing
                Repeater {
                    model: root.ask.keyHints
                    Row {
                        required property var modelData
                        spacing: root.look.pairSpacing
                        KeyHint {
                            anchors.verticalCenter: parent.verticalCenter
                            key: parent.modelData.key
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData.label
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                    }
                }
            }
        }
    }
}
