import QtQuick
import QtQuick.Layouts
import Brenvix

// When the day starts and ends: the sun's path over the day, the times of
// the morning plan and of wind-down, and the work days.
Column {
    id: root
    required property OnboardingFlow flow

    OnboardingDayView {
        id: view
        flow: root.flow
    }

    spacing: view.spacing

    Heading {
        width: root.width
        title: view.title
        detail: view.detail
    }

    Item {
        width: root.width
        height: view.arcHeight
        Accessible.ignored: true

        DayArc {
            x: -overhang
            y: -overhang
            width: parent.width + 2 * overhang
            height: parent.height + 2 * overhang
            start: view.start
            end: view.end
            dusk: Paper.dusk
            sea: Paper.sea
            seaglass: Paper.seaglass
            track: Theme.secondary
            horizon: Theme.hairline
            Accessible.ignored: true
            Behavior on start { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            Behavior on end { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
    }

    Column {
        width: root.width
        spacing: view.tileSpacing
        // By count, so that a change of the settings updates the tiles in
        // place rather than making them again.
        Repeater {
            model: view.tiles.length
            delegate: Rectangle {
                id: tile
                required property int index
                readonly property var modelData: view.tiles[index]
                readonly property color tint: modelData.tint === "dusk" ? Paper.dusk : Paper.sea

                width: root.width
                implicitHeight: tileRow.implicitHeight + 2 * view.tilePadding
                radius: view.tileRadius
                color: Theme.hoverWash

                RowLayout {
                    id: tileRow
                    anchors.fill: parent
                    anchors.margins: view.tilePadding
                    spacing: view.tilePadding

                    Rectangle {
                        Layout.preferredWidth: view.symbolFrame
                        Layout.preferredHeight: view.symbolFrame
                        radius: width / 2
                        color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, view.symbolWash)
                        SunSymbol {
                            anchors.centerIn: parent
                            width: Theme.textSize(Theme.Body, Theme.typeSize) * view.symbolScale
                            height: width
                            symbol: tile.modelData.symbol
                            color: tile.tint
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            width: parent.width
                            text: tile.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.primary
                            font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: tile.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                    }
                    TimeMenu {
                        Layout.alignment: Qt.AlignVCenter
                        // The tile's title names the menu for assistive
                        // technologies; the tile shows it already.
                        title: tile.modelData.title
                        labelHidden: true
                        hour: tile.modelData.hour
                        minute: tile.modelData.minute
                        firstHour: tile.modelData.firstHour
                        lastHour: tile.modelData.lastHour
                        onPicked: (hour, minute) => view.pickTime(tile.modelData.key, hour, minute)
                        HoverHandler { id: timeHover }
                        KitToolTip {
                            text: tile.modelData.help
                            shown: timeHover.hovered
                            delay: Theme.toolTipDelay
                        }
                    }
                }
            }
        }
    }

    WorkDays {
        width: parent.width
        flow: root.flow
    }
}
