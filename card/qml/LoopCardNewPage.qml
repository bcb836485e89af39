import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The new item page: the sky band with the header row, the scrolling column
// (the item's sentence, the reasons and look-first line, the detail
// content, the action row and the person's timeline) and, when the item is
// with a person, the person row that stays at the bottom.
Item {
    id: root

    required property LoopCardView card

    readonly property ItemPageView page: card.page

    ColumnSky {
        id: band
        width: parent.width
        height: root.page.skyHeight
        moment: root.page.moment
        LoopCardPageHeader {
            width: parent.width
            anchors.bottom: parent.bottom
            card: root.card
            ink: band.ink
        }
    }

    Flickable {
        id: scroll
        y: band.height
        width: parent.width
        height: Math.max(0, root.height - band.height - (foot.visible ? foot.height : 0))
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

        Column {
            id: column
            width: Math.min(root.page.columnWidth, scroll.width)
            leftPadding: root.page.columnPadX
            rightPadding: root.page.columnPadX
            topPadding: root.page.columnPadY
            bottomPadding: root.page.columnPadY
            spacing: root.page.sectionSpacing
            readonly property real inner: Math.max(0, width - leftPadding - rightPadding)

            SentenceText {
                width: column.inner
                visible: root.page.sentence.length > 0
                phrases: root.page.sentence
                size: root.page.sentenceSize
                weight: Font.DemiBold
                rounded: true
                wrapMode: Text.Wrap
                color: Theme.primary
                Accessible.role: Accessible.Heading
                Accessible.name: root.card.title
            }
            LoopCardReasons {
                width: column.inner
                card: root.card
            }
            // Its slots stand in the page's column, apart as its sections.
            LoopCardDetail {
                width: column.inner
                spacing: root.page.sectionSpacing
                card: root.card
            }
            Item {
                width: column.inner
                implicitHeight: root.page.actionTop + actions.implicitHeight
                LoopCardActionRow {
                    id: actions
                    y: root.page.actionTop
                    width: parent.width
                    card: root.card
                }
            }
            Item {
                visible: root.page.showsTimeline && timeline.shown
                width: column.inner
                implicitHeight: root.page.timelineTop + timeline.implicitHeight
                PersonTimeline {
                    id: timeline
                    y: root.page.timelineTop
                    width: parent.width
                    timeline: root.page.timeline
                }
            }
        }
    }

    Column {
        id: foot
        visible: root.page.hasPerson
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.hairline
            opacity: root.page.dividerOpacity
        }
        Item {
            width: parent.width
            implicitHeight: person.implicitHeight + 2 * root.page.personPadY
            LoopCardPersonRow {
                id: person
                x: root.page.personPadX
                y: root.page.personPadY
                width: parent.width - 2 * root.page.personPadX
                card: root.card
            }
        }
    }
}
