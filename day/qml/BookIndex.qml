import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The day book's index in the panel: a search field over one card per page
// (the turned-to one filled), or, while a search is typed, the matching
// entries under their days. The keys on the field go to the index's C++
// first; what it passes on is the field's own. The field takes the focus
// when the pane comes on screen and with the Find command, so typing
// searches at once (Escape with nothing typed closes the book).
Item {
    id: root
    required property BookIndexState book
    readonly property var size: book.layout

    function takeFocus() { field.takeFocus() }
    Component.onCompleted: if (visible) Qt.callLater(root.takeFocus)
    onVisibleChanged: if (visible) Qt.callLater(root.takeFocus)

    Connections {
        target: root.book
        function onFocusAsked() { root.takeFocus() }
    }

    // The column on its glass pane, which holds its words off the sky
    // behind it, with the pane's shadow under it.
    GlassPane {
        id: column
        x: root.size.outerX
        y: root.size.outerY
        width: root.width - 2 * root.size.outerX
        height: root.height - 2 * root.size.outerY

        // The search field.
        GlassSearchField {
            id: field
            x: root.size.padding
            y: root.size.padding
            width: parent.width - 2 * root.size.padding
            height: root.size.fieldHeight
            fieldName: "bookIndexField"
            prompt: root.book.prompt
            text: root.book.query
            onEdited: (text) => root.book.setQuery(text)
            onFieldFocusedChanged: root.book.setFieldFocused(fieldFocused)
            keyFilter: (key, modifiers, fieldText) => root.book.keyPressed(key, fieldText)
        }

        // The index: the chat's cards over the heading "Pages", then one
        // card per page of the book.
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
            header: Item {
                width: cards.width
                height: chatIndex.visible ? chatIndex.implicitHeight : 0
                BookChatIndex {
                    id: chatIndex
                    width: parent.width
                    index: root.book.chat
                }
            }
            model: root.book.cards
            currentIndex: root.book.selectedCard
            highlightFollowsCurrentItem: false
            // A turn of the book brings its card into view with the least
            // movement, in the short spring; the first showing stays put.
            property bool shownOnce: false
            Component.onCompleted: shownOnce = true
            onCurrentIndexChanged: if (shownOnce) reveal()
            Connections {
                target: root.book.chat
                function onSelectedChanged() { if (root.book.chat.selected && cards.shownOnce) cards.reveal() }
            }
            NumberAnimation {
                id: cardScroll
                target: cards
                property: "contentY"
                duration: Theme.pressDuration
                easing.type: Theme.pressEasing
            }
            function reveal() {
                if (currentIndex < 0 && !root.book.chat.selected)
                    return
                cardScroll.stop()
                const from = contentY
                if (currentIndex >= 0)
                    positionViewAtIndex(currentIndex, ListView.Contain)
                else
                    positionViewAtBeginning()
                const to = contentY
                if (from === to)
                    return
                contentY = from
                cardScroll.from = from
                cardScroll.to = to
                cardScroll.restart()
            }
            delegate: Item {
                id: card
                required property var modelData
                required property int index
                readonly property bool selected: index === root.book.selectedCard
                width: cards.width
                implicitHeight: label.implicitHeight + 2 * root.size.cardPadY
                height: implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title + " " + modelData.mark
                Accessible.selected: card.selected
                Accessible.onPressAction: root.book.open(card.index)
                Rectangle {
                    anchors.fill: parent
                    radius: root.size.cardRadius
                    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b,
                                   card.selected ? root.size.selectedFill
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
                            color: card.selected ? Paper.inkSoft : Paper.inkFaint
                            font: Theme.glassFont(root.size.markType, -1, -1, Theme.typeSize)
                        }
                    }
                }
                HoverHandler { id: cardHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.book.open(card.index) }
                C.ToolTip.visible: cardHover.hovered
                C.ToolTip.text: modelData.help
                C.ToolTip.delay: Theme.toolTipDelay
            }
        }

        // The results: the matching entries under their days, their rows
        // made as they come into view, fading at an edge while more lies
        // beyond it.
        ScrollEdgeFades {
            visible: root.book.searching
            x: root.size.padding
            y: field.y + field.height + root.size.spacing
            width: parent.width - 2 * root.size.padding
            height: parent.height - y - root.size.padding
            flickable: results
            ListView {
                id: results
                objectName: "bookIndexResults"
                anchors.fill: parent
                clip: true
                topMargin: root.size.resultsPadY
                bottomMargin: root.size.resultsPadY
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
                model: root.book.results
                currentIndex: root.book.highlightedRow
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                // A new query's results are read from the top.
                Connections {
                    target: root.book
                    function onQueryChanged() { results.positionViewAtBeginning() }
                }
                delegate: Item {
                    id: result
                    required property string kind
                    required property string title
                    required property bool first
                    required property var entry
                    width: results.width
                    implicitHeight: kind === "heading"
                                    ? heading.implicitHeight + heading.y + root.size.headingBelow
                                    : entryRow.implicitHeight
                    height: implicitHeight
                    BookHeading {
                        id: heading
                        visible: result.kind === "heading"
                        x: root.size.headingPadX
                        y: result.first ? root.size.headingFirstTop : root.size.headingTop
                        size: root.size.pieces
                        title: result.title
                    }
                    HistoryRow {
                        id: entryRow
                        visible: result.kind === "entry"
                        // The row's wash fills the pane's width.
                        x: 0
                        width: parent.width
                        row: result.entry
                        history: root.book.results
                    }
                }
                footer: Text {
                    visible: root.book.noMatch !== ""
                    width: results.width
                    height: visible ? implicitHeight : 0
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
