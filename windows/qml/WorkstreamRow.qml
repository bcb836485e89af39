import QtQuick
import QtQuick.Templates as T
import Brenvix

// One row of the workstreams page's body, drawn as its kind says: an
// area's heading, a workstream card's header, the opened workstream's
// name, a group's heading, or an item. Rows that lie in a card draw their
// own stretch of it (rounded at the card's first and last row), so that a
// card folds and items move without the view making new delegates.
Item {
    id: root

    required property var row
    required property QtObject page
    readonly property var size: page.layout
    readonly property bool isItem: row.kind === "item"
    readonly property bool innerCard: isItem && row.inArea
    // Where the row's own content starts and how wide it is.
    readonly property real lead: innerCard ? size.itemsLead : 0
    readonly property real bottomGap: innerCard && row.cardBottom ? size.itemsBottom : 0

    signal streamMenu(string streamID, Item at)
    signal itemMenu(string loopID, Item at)

    function ballColor(name) {
        if (name === "dusk") return Paper.dusk
        if (name === "seaglass") return Paper.seaglass
        if (name === "sea") return Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, size.themOpacity)
        return Qt.rgba(Theme.inkSecondary.r, Theme.inkSecondary.g, Theme.inkSecondary.b, size.quietOpacity)
    }

    implicitHeight: content.implicitHeight + bottomGap + topGap + headGap
    // The unsure group is a section of the page of its own; the opened
    // workstream stacks its heading and groups 8 apart.
    readonly property real topGap: row.gapAbove ? size.areaGap
                                 : row.kind === "unsureHead" ? size.sectionSpacing
                                 : row.kind === "group" ? size.zoomSpacing : 0
    // An area's heading stands above its card.
    readonly property real headGap: row.kind === "area" ? size.areaHeadGap : 0

    // The area card's stretch behind an area's rows, and its border laid
    // over them.
    AreaStretch {}
    // The rows card of items: inside an area card, or on its own.
    Item {
        visible: root.isItem
        x: root.lead
        y: 0
        width: parent.width - root.lead
        height: parent.height - root.bottomGap
        clip: true
        Rectangle {
            width: parent.width
            y: root.row.cardTop ? 0 : -root.size.radius
            height: parent.height - y + (root.row.cardBottom ? 0 : root.size.radius)
            radius: root.size.radius
            color: Theme.cardFill
        }
    }
    // Over the rows card, which reaches the area card's trailing edge.
    AreaStretch { edge: true }
    // One row's stretch of the area card, rounded at the card's first and
    // last row: its fill, or with `edge` its border. Painted as every card
    // is, the border inside the edge: the scene graph's own rectangle loses
    // a half-point border on the trailing and bottom edges where the
    // software renderer draws it.
    component AreaStretch: Item {
        property bool edge: false
        visible: root.row.inArea
        anchors.fill: parent
        clip: true
        CardSurface {
            width: parent.width
            y: root.row.cardTop && root.row.kind === "stream" ? 0 : -root.size.radius
            height: parent.height - y + (root.row.areaEnd ? 0 : root.size.radius)
            radii: [root.size.radius]
            fill: parent.edge ? "transparent" : Theme.cardFill
            borderWidth: parent.edge ? root.size.borderWidth : 0
            // The hairline at 60 % of its own strength.
            border: Qt.rgba(Theme.hairline.r, Theme.hairline.g, Theme.hairline.b,
                            Theme.hairline.a * root.size.borderOpacity)
        }
    }
    // The hairline over every row of a card but its first.
    Rectangle {
        visible: root.row.separator
        x: root.lead + (root.isItem ? root.size.itemInset : root.size.streamInset)
        width: parent.width - x
        height: root.size.hairline
        color: Theme.hairline
    }

    Loader {
        id: content
        y: root.topGap
        x: root.lead
        width: root.width - root.lead
        sourceComponent: root.row.kind === "area" ? areaHead
                       : root.row.kind === "stream" ? streamHead
                       : root.row.kind === "zoomHead" ? zoomHead
                       : root.isItem ? itemRow
                       : heading
    }

    Component {
        id: areaHead
        Row {
            leftPadding: root.size.areaPadding
            rightPadding: root.size.areaPadding
            spacing: root.size.streamSpacing
            Text {
                text: root.row.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.size.areaSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                visible: root.row.detail !== ""
                anchors.baseline: parent.children[0].baseline
                text: root.row.detail
                textFormat: Text.PlainText
                color: Paper.coral
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }

    Component {
        id: streamHead
        Item {
            implicitHeight: line.implicitHeight + 2 * root.size.streamPadY
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: root.streamMenu(root.row.streamID, root)
            }
            Row {
                id: line
                x: root.size.streamPadX
                y: root.size.streamPadY
                width: parent.width - 2 * root.size.streamPadX
                spacing: root.size.streamSpacing
                T.AbstractButton {
                    id: fold
                    width: root.size.foldWidth
                    height: root.size.foldHeight
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: root.row.foldSpoken
                    onClicked: root.page.toggleFold(root.row.streamID)
                    KitToolTip { text: root.row.foldHelp; shown: fold.hovered }
                    contentItem: Text {
                        text: Kit.glyph(root.row.foldSymbol)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.inkSecondary
                        font.pointSize: root.size.foldSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                }
                Rectangle {
                    width: root.size.dot
                    height: root.size.dot
                    radius: width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.ballColor(root.row.ball)
                    HoverHandler { id: dotHover }
                    KitToolTip { text: root.row.ballHelp; shown: dotHover.hovered }
                }
                T.AbstractButton {
                    id: title
                    width: line.width - fold.width - root.size.dot - badge.width - 3 * line.spacing
                    height: titleRow.implicitHeight
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: root.row.openHelp
                    onClicked: root.page.openStream(root.row.streamID)
                    KitToolTip { text: root.row.openHelp; shown: title.hovered }
                    contentItem: Item {
                        Row {
                            id: titleRow
                            width: parent.width
                            spacing: root.size.titleGap
                            Text {
                                id: name
                                width: Math.min(implicitWidth, titleRow.width)
                                text: root.row.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.primary
                                font.pointSize: root.size.nameSize * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                            Text {
                                width: Math.max(0, titleRow.width - name.width - titleRow.spacing)
                                anchors.baseline: name.baseline
                                text: root.row.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: root.row.coral ? Paper.coral : Theme.inkSecondary
                                font.pointSize: root.size.statusSize * Theme.pointScale
                            }
                        }
                    }
                }
                Rectangle {
                    id: badge
                    visible: root.row.badge !== ""
                    width: visible ? count.implicitWidth + 2 * root.size.badgePadX : 0
                    height: count.implicitHeight + 2 * root.size.badgePadY
                    radius: height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: Paper.dusk
                    HoverHandler { id: badgeHover }
                    KitToolTip { text: root.row.badgeHelp; shown: badgeHover.hovered }
                    Text {
                        id: count
                        anchors.centerIn: parent
                        text: root.row.badge
                        textFormat: Text.PlainText
                        color: "white"
                        font.pointSize: root.size.badgeSize * Theme.pointScale
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    Component {
        id: zoomHead
        Row {
            leftPadding: root.size.areaPadding
            rightPadding: root.size.areaPadding
            spacing: root.size.zoomSpacing
            Rectangle {
                width: root.size.zoomDot
                height: root.size.zoomDot
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                color: root.ballColor(root.row.ball)
                HoverHandler { id: zoomDotHover }
                KitToolTip { text: root.row.ballHelp; shown: zoomDotHover.hovered }
            }
            Text {
                text: root.row.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.size.zoomSize * Theme.pointScale
                font.weight: Font.DemiBold
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: root.streamMenu(root.row.streamID, root)
                }
            }
        }
    }

    Component {
        id: heading
        Column {
            leftPadding: root.size.areaPadding
            rightPadding: root.size.areaPadding
            topPadding: root.row.kind === "group" ? root.size.groupTop : 0
            // The unsure group's heading, hint and card stand 6 apart.
            bottomPadding: root.row.kind === "unsureHead" ? root.size.areaHeadGap : 0
            spacing: root.row.kind === "unsureHead" ? root.size.areaHeadGap : root.size.headerSpacing
            Text {
                text: root.row.title
                textFormat: Text.PlainText
                color: root.row.coral ? Paper.coral : Theme.inkSecondary
                font.pointSize: (root.row.kind === "group" ? root.size.groupSize : root.size.unsureSize) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                visible: root.row.detail !== ""
                width: root.width - 2 * root.size.areaPadding
                text: root.row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }

    Component {
        id: itemRow
        PlanRow {
            row: root.row.planRow
            onOpen: id => root.page.openRow(id)
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: root.itemMenu(root.row.loopID, root)
            }
        }
    }
}
