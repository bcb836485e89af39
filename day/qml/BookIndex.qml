import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The day book's index in the panel: a search field over one card per page
// (the turned-to one filled), or, while a search is typed, the matching
// entries under their days. The keys on the field go to the index's C++
// first; what it passes on is the field's own. The field takes the focus
// with the Find command or a click: while the pane only stands there the
// list's keys stay with the window (Escape closes the book at once).
Item {
    id: root
    required property BookIndexState book
    readonly property var size: book.layout

    function takeFocus() { input.forceActiveFocus() }

    Connections {
        target: root.book
        function onFocusAsked() { root.takeFocus() }
    }

    Item {
        id: column
        x: root.size.outerX
        y: root.size.outerY
        width: root.width - 2 * root.size.outerX
        height: root.height - 2 * root.size.outerY
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: root.size.radius
            color: Theme.subtleFill
        }

        // The search field.
        Item {
            id: field
            x: root.size.padding
            y: root.size.padding
            width: parent.width - 2 * root.size.padding
            height: root.size.fieldHeight
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.subtleFill
                border.color: input.activeFocus ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.6) : Theme.hairline
            }
            Text {
                id: magnifier
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("magnifyingglass")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(root.size.lineType, -1, -1, Theme.typeSize)
                Accessible.ignored: true
            }
            TextInput {
                id: input
                objectName: "bookIndexField"
                anchors.left: magnifier.right
                anchors.leftMargin: 6
                anchors.right: clear.visible ? clear.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.book.query
                onTextEdited: root.book.setQuery(text)
                onActiveFocusChanged: root.book.setFieldFocused(activeFocus)
                color: Paper.ink
                clip: true
                selectByMouse: true
                font: Theme.glassFont(root.size.lineType, -1, -1, Theme.typeSize)
                Keys.onPressed: (event) => { event.accepted = root.book.keyPressed(event.key, text) }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: input.text === ""
                    text: root.book.prompt
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.inkFaint
                    font: input.font
                }
                Accessible.role: Accessible.EditableText
                Accessible.name: root.book.prompt
            }
            Text {
                id: clear
                visible: input.text !== ""
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("xmark.circle.fill")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(root.size.lineType, -1, -1, Theme.typeSize)
                Accessible.role: Accessible.Button
                Accessible.name: root.book.clearHelp
                Accessible.onPressAction: root.book.setQuery("")
                C.ToolTip.visible: clearHover.hovered
                C.ToolTip.text: root.book.clearHelp
                C.ToolTip.delay: 700
                HoverHandler { id: clearHover }
                TapHandler { onTapped: root.book.setQuery("") }
            }
        }

        // The index: one card per page.
        ListView {
            id: cards
            objectName: "bookIndexCards"
            visible: !root.book.searching
            x: root.size.padding
            y: field.y + field.height + root.size.spacing
            width: parent.width - 2 * root.size.padding
            height: parent.height - y - root.size.padding
            clip: true
            spacing: root.size.cardSpacing
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            footer: Item { height: root.size.cardsBelow }
            model: root.book.cards
            currentIndex: root.book.selectedCard
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: Item {
                id: card
                required property var modelData
                required property int index
                width: cards.width
                implicitHeight: label.implicitHeight + 2 * root.size.cardPadY
                height: implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title + " " + modelData.mark
                Accessible.selected: modelData.selected
                Rectangle {
                    anchors.fill: parent
                    radius: root.size.cardRadius
                    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b,
                                   card.modelData.selected ? root.size.selectedFill
                                   : cardHover.hovered ? root.size.hoverFill : 0)
                }
                Item {
                    id: label
                    x: root.size.cardPadX
                    y: root.size.cardPadY
                    width: parent.width - 2 * root.size.cardPadX
                    implicitHeight: texts.implicitHeight
                    Column {
                        id: texts
                        width: parent.width - trailing.width - root.size.cardGap
                        spacing: root.size.cardLineGap
                        Text {
                            id: cardTitle
                            width: parent.width
                            text: card.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Paper.ink
                            font: Theme.glassFont(root.size.titleType, Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            visible: card.modelData.line !== ""
                            width: parent.width
                            text: card.modelData.line
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Paper.inkSoft
                            font: Theme.glassFont(root.size.lineType, -1, -1, Theme.typeSize)
                        }
                    }
                    Row {
                        id: trailing
                        anchors.right: parent.right
                        y: cardTitle.baselineOffset - baselineOffset
                        spacing: root.size.cardGap
                        baselineOffset: mark.baselineOffset
                        Text {
                            visible: card.modelData.badge !== ""
                            anchors.baseline: mark.baseline
                            text: card.modelData.badge
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font: Theme.glassFont(root.size.badgeType, Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            id: mark
                            text: card.modelData.mark
                            textFormat: Text.PlainText
                            // Faint ink, soft on the selected card's fill so it still reads.
                            color: card.modelData.selected ? Paper.inkSoft : Paper.inkFaint
                            font: Theme.glassFont(root.size.markType, -1, -1, Theme.typeSize)
                        }
                    }
                }
                HoverHandler { id: cardHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.book.open(card.index) }
                C.ToolTip.visible: cardHover.hovered
                C.ToolTip.text: modelData.help
                C.ToolTip.delay: 700
            }
        }

        // The results: the matching entries under their days.
        Flickable {
            id: results
            visible: root.book.searching
            x: root.size.padding
            y: field.y + field.height + root.size.spacing
            width: parent.width - 2 * root.size.padding
            height: parent.height - y - root.size.padding
            clip: true
            contentWidth: width
            contentHeight: groups.implicitHeight + 2 * root.size.resultsPadY
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            Column {
                id: groups
                y: root.size.resultsPadY
                width: results.width
                Repeater {
                    model: root.book.groups
                    delegate: Column {
                        id: group
                        required property var modelData
                        width: groups.width
                        Item {
                            width: parent.width
                            implicitHeight: heading.implicitHeight
                                            + (group.modelData.first ? root.size.headingFirstTop : root.size.headingTop)
                                            + root.size.headingBelow
                            BookHeading {
                                id: heading
                                x: root.size.headingPadX
                                y: group.modelData.first ? root.size.headingFirstTop : root.size.headingTop
                                size: root.size.pieces
                                title: group.modelData.heading
                            }
                        }
                        Repeater {
                            model: group.modelData.rows
                            delegate: Item {
                                id: result
                                required property var modelData
                                x: root.size.entries.outset
                                width: group.width - 2 * root.size.entries.outset
                                implicitHeight: resultBody.implicitHeight + 2 * root.size.entries.padY
                                height: implicitHeight
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.line + " " + modelData.moment
                                Rectangle {
                                    x: -root.size.entries.outset
                                    width: parent.width + 2 * root.size.entries.outset
                                    height: parent.height
                                    radius: root.size.entries.radius
                                    color: result.modelData.highlighted || result.modelData.expanded || resultHover.hovered
                                           ? Theme.subtleFill : "transparent"
                                }
                                Column {
                                    id: resultBody
                                    y: root.size.entries.padY
                                    width: parent.width
                                    Item {
                                        width: parent.width
                                        implicitHeight: line.implicitHeight
                                        Text {
                                            id: line
                                            width: parent.width - moment.implicitWidth - root.size.entries.gap
                                            text: result.modelData.line
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            color: Paper.ink
                                            font.pointSize: root.size.entries.lineSize * Theme.pointScale
                                        }
                                        Text {
                                            id: moment
                                            anchors.right: parent.right
                                            anchors.baseline: line.baseline
                                            text: result.modelData.moment
                                            textFormat: Text.PlainText
                                            color: Paper.inkSoft
                                            font.pointSize: root.size.entries.momentSize * Theme.pointScale
                                        }
                                    }
                                    Text {
                                        visible: result.modelData.expanded && result.modelData.detail !== ""
                                        width: parent.width
                                        text: result.modelData.detail
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: Paper.inkSoft
                                        font.pointSize: root.size.entries.momentSize * Theme.pointScale
                                    }
                                }
                                HoverHandler { id: resultHover; cursorShape: Qt.PointingHandCursor }
                                TapHandler { onTapped: root.book.toggle(result.modelData.id) }
                            }
                        }
                    }
                }
                Text {
                    visible: root.book.noMatch !== ""
                    width: groups.width
                    topPadding: root.size.noMatchPadY
                    bottomPadding: root.size.noMatchPadY
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.book.noMatch
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font: Theme.font(root.size.noMatchFont)
                }
            }
        }
    }
}
