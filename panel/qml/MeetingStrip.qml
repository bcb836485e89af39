import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brenvix

// A coming meeting as one strip: title and countdown, up to two items with
// its people, a file they shared, and Join.
Rectangle {
    id: root

    property MeetingStripView strip: null

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    radius: 16
    color: Theme.cardFill

    Accessible.role: Accessible.Grouping
    Accessible.name: strip ? strip.label : ""

    SecondsClock {
        id: clock
        toward: root.strip ? root.strip.start : 0
        running: root.strip !== null && root.strip.ticking && root.visible
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        ColumnLayout {
            id: column
            spacing: 3
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true

            RowLayout {
                spacing: 5
                Text {
                    text: root.strip ? root.strip.title : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pointSize: 13.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                    // No wider than its words, so that the countdown
                    // follows them; cut when the line is short.
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.alignment: Qt.AlignBaseline
                }
                // A counting-down number: each new figure comes down into
                // place.
                ChangingText {
                    text: !root.strip ? "" : root.strip.ticking ? root.strip.countdownAt(clock.tick)
                                                                : root.strip.countdown
                    countsDown: true
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Layout.preferredWidth: implicitWidth
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            Repeater {
                model: root.strip ? root.strip.items : []
                delegate: Text {
                    id: line
                    required property var modelData
                    text: Kit.glyph(modelData.symbol) + " " + modelData.text
                    textFormat: Text.PlainText
                    color: modelData.sea ? Paper.sea : Paper.coral
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    elide: root.strip.wraps ? Text.ElideNone : Text.ElideRight
                    wrapMode: root.strip.wraps ? Text.Wrap : Text.NoWrap
                    maximumLineCount: root.strip.wraps ? 2 : 1
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.text
                    ToolTip.visible: itemHover.hovered
                    ToolTip.text: root.strip.itemHelp
                    HoverHandler {
                        id: itemHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler { onTapped: root.strip.openItem(line.modelData.id) }
                }
            }
            Text {
                id: fileLine
                visible: root.strip !== null && root.strip.hasFile
                text: root.strip ? Kit.glyph("doc") + " " + root.strip.fileText : ""
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.captionSize * Theme.pointScale
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
                Accessible.role: Accessible.Link
                Accessible.name: root.strip ? root.strip.fileText : ""
                ToolTip.visible: fileHover.hovered
                ToolTip.text: root.strip ? root.strip.fileHelp : ""
                HoverHandler {
                    id: fileHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler { onTapped: root.strip.openFile() }
            }
            // The prep controls, 2 below the items; made while shown so the
            // offer is noted on screen.
            Loader {
                id: prepPlace
                active: root.strip !== null && root.strip.prep.controls !== null
                visible: active
                Layout.fillWidth: true
                Layout.topMargin: 2
                Layout.preferredHeight: item ? item.implicitHeight : 0
                sourceComponent: PrepControls {
                    width: prepPlace.width
                    controls: root.strip.prep.controls
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 4
        }
        PrimaryButton {
            visible: root.strip !== null && root.strip.hasJoin
            text: root.strip ? root.strip.joinTitle : ""
            symbol: "video.fill"
            tint: Paper.coral
            help: root.strip ? root.strip.joinHelp : ""
            Layout.alignment: Qt.AlignVCenter
            onClicked: root.strip.join()
        }
    }
}
