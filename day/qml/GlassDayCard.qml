import QtQuick
import QtQuick.Templates as T
import Brenvix

// The card at the top of the glass Today page: the meeting that matters now,
// the working day's bar with the fold that opens the rest of the day, the
// work that won't fit near its end, and the wind-down button. On a glass card
// of its own, or over a hairline at its foot inside a glass pane. The list
// area shows it and hides it; as it goes, it keeps drawing what it last
// showed until its motion ends.
//   GlassDayCard { card: <GlassDayCardView> }
Item {
    id: root
    // The day card is drawn on glass alone.
    Environment.glassSea: true

    required property GlassDayCardView card
    readonly property var size: card.sizes
    readonly property real inset: card.rowInset

    implicitWidth: 360
    implicitHeight: stack.implicitHeight + (wontFitPlace.visible ? size.wontFitBottom : 0)
    clip: true

    Accessible.role: Accessible.Grouping
    Accessible.name: card.accessibleName

    // The card's own glass, or the pane's hairline under it.
    GlassSurface {
        anchors.fill: parent
        visible: !root.card.inPane
        kind: GlassSurface.Card
        radius: root.size.radius
    }
    Rectangle {
        visible: root.card.inPane
        x: root.size.paneRuleInset
        y: parent.height - height
        width: parent.width - 2 * root.size.paneRuleInset
        height: root.size.rule
        color: Paper.rule
    }

    Column {
        id: stack
        width: root.width

        // The pinned meeting, in the card's form of the meeting row.
        Loader {
            id: meeting
            width: parent.width
            active: root.card.pinned && root.card.meetingRow !== null
            visible: active
            sourceComponent: NextMeetingRow {
                view: root.card.meetingRow
            }
        }

        // The working day's header: the bar, the fold and the wind-down
        // button; made the first time the card shows it.
        FirstNeedLoader {
            needed: root.card.header
            visible: root.card.header
            width: parent.width
            sourceComponent: Item {
                objectName: "dayCardHeader"
                height: headerRow.height + root.card.headerTop + root.size.headerBottom

                Row {
                    id: headerRow
                    x: root.inset
                    y: root.card.headerTop
                    width: parent.width - 2 * root.inset
                    height: Math.max(fold.height, windDownInHeader.height)
                    spacing: root.size.spacing

                    Item {
                        id: bar
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(root.size.barMinWidth,
                                        headerRow.width - fold.width - windDownInHeader.width - 2 * headerRow.spacing)
                        height: root.size.barHeight
                        Accessible.ignored: true
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: root.card.trackColor(Appearance.dark)
                        }
                        Rectangle {
                            width: root.card.fillWidth(bar.width)
                            height: parent.height
                            radius: height / 2
                            color: Paper.sea
                        }
                    }

                    T.AbstractButton {
                        id: fold
                        anchors.verticalCenter: parent.verticalCenter
                        // The words take the width the bar leaves at its least.
                        readonly property real room: headerRow.width - root.size.barMinWidth
                                                     - windDownInHeader.width - 2 * headerRow.spacing
                                                     - chevron.width - root.size.foldSpacing
                        implicitWidth: foldRow.implicitWidth
                        implicitHeight: Math.max(foldRow.implicitHeight, root.size.foldHeight)
                        hoverEnabled: true
                        padding: 0
                        Accessible.name: foldWords.text
                        Accessible.description: root.card.foldHint
                        onClicked: root.card.toggleDay()

                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        HoverTip {
                            needed: fold.hovered
                            text: root.card.foldHelp
                            delay: Theme.toolTipDelay
                        }
                        TextMetrics {
                            id: dayLineSize
                            font: foldWords.font
                            text: root.card.dayLine
                        }

                        contentItem: Row {
                            id: foldRow
                            spacing: root.size.foldSpacing
                            Text {
                                id: foldWords
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.foldText(dayLineSize.advanceWidth, fold.room)
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                color: Paper.inkSoft
                                font: Theme.glassFont(root.size.foldType, Font.Medium, -1, Theme.typeSize)
                            }
                            Text {
                                id: chevron
                                anchors.verticalCenter: parent.verticalCenter
                                text: Kit.glyph(root.size.chevron)
                                textFormat: Text.PlainText
                                color: Paper.inkSoft
                                font.pointSize: Theme.glyphSize(root.size.chevronGlyph, Theme.typeSize) * Theme.pointScale
                                font.weight: Font.DemiBold
                                rotation: root.card.showsDay ? 90 : 0
                                Behavior on rotation {
                                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                                }
                            }
                        }
                    }

                    IconButton {
                        id: windDownInHeader
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: root.size.windDownSymbol
                        help: root.card.windDownHelp
                        isActive: root.card.windDownOn
                        onClicked: root.card.toggleWindDown()
                    }
                }
            }
        }

        // The rest of the day: unfolded in the working day, always there
        // under wind-down with the button over its top trailing corner.
        // Made the first time the day unfolds, its views from their files.
        // It comes and goes fading as it moves from the top edge (a fade
        // alone under reduced motion), the card growing and shrinking with
        // it; it is drawn until its motion ends.
        FirstNeedLoader {
            id: rest
            width: parent.width
            height: item ? item.implicitHeight * item.opacity : 0
            needed: root.card.restOfDay
            visible: item !== null && (needed || item.opacity > 0)
            enabled: needed
            sourceComponent: Item {
                id: restPart
                implicitHeight: section.item ? section.item.implicitHeight : 0
                opacity: rest.shown ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                transform: Translate {
                    y: Appearance.reduceMotion ? 0 : -(1 - restPart.opacity) * restPart.implicitHeight
                }

                Loader {
                    id: section
                    readonly property real trailingRoom: windDownOverRest.visible
                                                         ? windDownOverRest.width + root.inset + root.size.windDownSide : 0
                    width: parent.width
                    Component.onCompleted: setSource("DaySection.qml",
                                                     { view: root.card.daySection, trailingRoom: trailingRoom })
                    onTrailingRoomChanged: if (item) item.trailingRoom = trailingRoom
                }
                Rectangle {
                    visible: root.card.restRule
                    x: root.inset
                    width: parent.width - 2 * root.inset
                    height: root.size.rule
                    color: Paper.rule
                }
                IconButton {
                    id: windDownOverRest
                    visible: root.card.windDownOn
                    y: root.size.windDownTop
                    x: parent.width - width - (root.inset + root.size.windDownSide)
                    symbol: root.size.windDownSymbol
                    help: root.card.windDownHelp
                    isActive: root.card.windDownOn
                    onClicked: root.card.toggleWindDown()
                }
            }
        }

        // What won't fit, in the last two hours before wind-down; made the
        // first time there is some, its view from its file, read then. The
        // space under it is the card's own (implicitHeight).
        FirstNeedFile {
            id: wontFitPlace
            x: root.inset
            width: parent.width - 2 * root.inset
            needed: root.card.wontFit && root.card.wontFitRow.shown
            visible: needed
            file: Qt.resolvedUrl("WontFitRow.qml")
            values: ({ view: root.card.wontFitRow })
        }
    }
}
