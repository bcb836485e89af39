import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The classic item page: the sky band with the header row, the scrolling
// column (the title, why it's here, the detail content, the person's
// block) and the action row that stays at the bottom.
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
        height: Math.max(0, root.height - band.height - foot.height)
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

            Text {
                width: column.inner
                visible: text !== ""
                text: root.card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.pointSize: root.page.titleSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Column {
                visible: root.page.whyChips.length > 0
                width: column.inner
                spacing: root.page.whySpacing
                SectionLabel {
                    width: parent.width
                    title: root.page.whyTitle
                }
                FlowLayout {
                    width: parent.width
                    spacing: root.page.chipSpacing
                    Repeater {
                        model: root.page.whyChips
                        Chip {
                            required property var modelData
                            text: modelData.text
                            tint: modelData.tint ? Paper[modelData.tint] : undefined
                        }
                    }
                }
            }
            // Its slots stand in the page's column, apart as its sections.
            LoopCardDetail {
                width: column.inner
                spacing: root.page.sectionSpacing
                card: root.card
            }
            Item {
                visible: context.implicitHeight > 0
                width: column.inner
                implicitHeight: root.page.contextTop + context.implicitHeight
                PersonContextView {
                    id: context
                    y: root.page.contextTop
                    width: parent.width
                    context: root.page.personContext
                }
            }
        }
    }

    Column {
        id: foot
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
            implicitHeight: actions.implicitHeight + 2 * root.page.actionPadY
            LoopCardActionRow {
                id: actions
                x: root.page.actionPadX
                y: root.page.actionPadY
                width: parent.width - 2 * root.page.actionPadX
                card: root.card
            }
        }
    }
}
