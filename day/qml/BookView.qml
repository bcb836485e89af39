import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The day book in one column: the search field with Chat and Close, the
// page turned to (its header with Earlier and Later over the page) or the
// search results, a rule, and the key hints. Keys typed into the field go
// to the book first (`book.handleKey`); those it leaves are the field's.
// The page and the results fade at an edge while more lies beyond it.
Item {
    id: root
    objectName: "bookView"
    // The book is a page of the glass look alone.
    Environment.glassSea: true
    // BookViewState.
    required property var book
    readonly property var size: book.layout
    readonly property var t: book.texts

    function takeFocus() { field.takeFocus() }

    implicitWidth: 392
    implicitHeight: size.height
    Component.onCompleted: field.takeFocus()
    Connections {
        target: root.book
        function onFocusAsked() { field.takeFocus() }
        function onPageChanged() {
            pageScroll.contentY = 0
            turning.restart()
        }
    }

    Item {
        id: topBar
        width: parent.width
        height: bar.height + root.size.barPad + root.size.barPadBottom
        Row {
            id: bar
            x: root.size.barPad
            y: root.size.barPad
            width: parent.width - 2 * root.size.barPad
            spacing: root.size.barSpacing
            GlassSearchField {
                id: field
                width: bar.width - (chat.visible ? chat.width + bar.spacing : 0) - close.width - bar.spacing
                anchors.verticalCenter: parent.verticalCenter
                fieldName: "bookSearch"
                prompt: root.t.prompt
                text: root.book.query
                onEdited: (text) => root.book.query = text
                onFieldFocusedChanged: root.book.fieldFocused = fieldFocused
                keyFilter: (key, modifiers, fieldText) => root.book.handleKey(key, fieldText)
            }
            QuietButton {
                id: chat
                visible: root.book.showsChatButton
                anchors.verticalCenter: parent.verticalCenter
                text: root.t.chat
                tint: Paper.sea
                help: root.t.chatHelp
                onClicked: root.book.turnToChat()
            }
            QuietButton {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                text: root.t.close
                help: root.t.closeHelp
                onClicked: root.book.close()
            }
        }
    }

    Item {
        id: middle
        anchors.top: topBar.bottom
        anchors.bottom: rule.top
        width: parent.width

        // The search results, their rows made as they come into view.
        ScrollEdgeFades {
            anchors.fill: parent
            visible: root.book.searching
            flickable: resultList
            ListView {
                id: resultList
                anchors.fill: parent
                clip: true
                spacing: root.size.resultSpacing
                bottomMargin: root.size.resultsPad
                model: root.book.results
                currentIndex: root.book.highlightedRow
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                // A new query's results are read from the top.
                Connections {
                    target: root.book
                    function onQueryChanged() { resultList.positionViewAtBeginning() }
                }
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
                delegate: Item {
                    id: result
                    required property string kind
                    required property string title
                    required property bool first
                    required property var entry
                    width: resultList.width
                    implicitHeight: kind === "heading" ? heading.implicitHeight + heading.y + root.size.groupBelow
                                                       : entryRow.implicitHeight
                    height: implicitHeight
                    BookHeading {
                        id: heading
                        visible: result.kind === "heading"
                        x: 2 * root.size.resultsPad
                        y: result.first ? root.size.firstGroupTop : root.size.groupTop
                        size: root.book.pieces
                        title: result.title
                    }
                    HistoryRow {
                        id: entryRow
                        visible: result.kind === "entry"
                        // The row's wash reaches into the list's margin.
                        x: root.size.resultsPad - root.book.entryLayout.outset
                        width: parent.width - 2 * x
                        row: result.entry
                        history: root.book.results
                    }
                }
                footer: Item {
                    width: resultList.width
                    height: root.book.resultCount === 0 ? noMatch.implicitHeight : 0
                    Text {
                        id: noMatch
                        visible: root.book.resultCount === 0
                        width: parent.width
                        topPadding: root.size.noMatchPad
                        bottomPadding: root.size.noMatchPad
                        horizontalAlignment: Text.AlignHCenter
                        text: root.book.noMatchText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.inkSoft
                        font: Theme.font(Theme.CaptionFont)
                    }
                }
            }
        }

        // The chat page: made only while it is turned to.
        Loader {
            active: !root.book.searching && root.book.pageKind === "chat"
            visible: active
            anchors.fill: parent
            sourceComponent: BookChatNarrow {
                chat: root.book.chat
            }
        }

        // The page with its header.
        Item {
            id: pageArea
            anchors.fill: parent
            visible: !root.book.searching && root.book.pageKind !== "chat"
            Item {
                id: header
                x: root.size.pagePad
                width: parent.width - 2 * root.size.pagePad
                height: titleBlock.implicitHeight + root.size.headerBelow
                QuietButton {
                    id: earlier
                    anchors.left: parent.left
                    anchors.verticalCenter: titleBlock.verticalCenter
                    text: Kit.glyph("chevron.left") + " " + root.t.earlier
                    tint: Paper.sea
                    // At either end the button takes the disabled ink, which
                    // still reads at 3:1; faded further it would not.
                    enabled: root.book.hasEarlier
                    help: root.book.earlierHelp
                    onClicked: root.book.turnEarlier()
                }
                Column {
                    id: titleBlock
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: root.book.pageName + ", " + root.book.dateLine
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.book.pageName
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font: Theme.glassFont(root.size.titleType, Font.DemiBold, -1, Theme.typeSize)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.book.dateLine
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font: Theme.font(Theme.CaptionFont)
                    }
                }
                QuietButton {
                    id: later
                    anchors.right: parent.right
                    anchors.verticalCenter: titleBlock.verticalCenter
                    text: root.t.later + " " + Kit.glyph("chevron.right")
                    tint: Paper.sea
                    enabled: root.book.hasLater
                    help: root.book.laterHelp
                    onClicked: root.book.turnLater()
                }
            }
            Item {
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                ScrollEdgeFades {
                    anchors.fill: parent
                    flickable: pageScroll
                    Flickable {
                        id: pageScroll
                        anchors.fill: parent
                        clip: true
                        contentHeight: pageContent.implicitHeight + root.size.pagePadTop + root.size.pagePadBottom
                        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                        C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
                        Loader {
                            id: pageContent
                            x: root.size.pagePad
                            y: root.size.pagePadTop
                            width: pageScroll.width - 2 * root.size.pagePad
                            sourceComponent: root.book.pageKind === "today" ? todayPage
                                           : root.book.pageKind === "morning" ? morningPage
                                           : root.book.pageKind === "week" ? weekPage
                                           : root.book.pageKind === "day" ? dayPage
                                           : null
                        }
                    }
                }
            }
            NumberAnimation {
                id: turning
                target: pageArea
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.pressDuration
                easing.type: Theme.pressEasing
            }
        }
    }
    Component { id: todayPage; BookToday { page: root.book.page; pieces: root.book.pieces } }
    Component { id: morningPage; BookMorning { page: root.book.page; pieces: root.book.pieces } }
    Component { id: weekPage; BookWeek { page: root.book.page; pieces: root.book.pieces } }
    Component { id: dayPage; BookDay { page: root.book.page; pieces: root.book.pieces } }

    Rectangle {
        id: rule
        anchors.bottom: foot.top
        width: parent.width
        height: 1
        color: Paper.rule
    }
    Item {
        id: foot
        anchors.bottom: parent.bottom
        width: parent.width
        height: footRow.height + 2 * root.size.footPadY
        Text {
            id: keeps
            x: root.size.footSpacing
            anchors.verticalCenter: parent.verticalCenter
            text: root.t.keeps
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font: Theme.font(Theme.CaptionFont)
        }
        Row {
            id: footRow
            anchors.right: parent.right
            anchors.rightMargin: root.size.footSpacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.size.footSpacing
            Row {
                visible: !root.book.searching
                spacing: root.size.hintSpacing
                KeyHint { key: root.t.left }
                KeyHint { key: root.t.right }
                Text { text: root.t.turn; textFormat: Text.PlainText; color: Paper.inkSoft; font: Theme.font(Theme.CaptionFont) }
            }
            Row {
                spacing: root.size.hintSpacing
                KeyHint { key: root.t.esc }
                Text { text: root.t.closeHint; textFormat: Text.PlainText; color: Paper.inkSoft; font: Theme.font(Theme.CaptionFont) }
            }
        }
    }
}
