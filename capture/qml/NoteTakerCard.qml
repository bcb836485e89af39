import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenvix

// The note-taker panel's card, at the top right of its window with room for
// its shadow: a pill with the wave and the timer (or a warning) while closed;
// open, also the title, "More", "Stop", the notes field and the live lines.
// "Call over?", "Writing up" with its progress and "Open notes" take the
// header as the view says. It tells the panel its size, hovers, pins and
// takes the keyboard; without a panel (the gallery) it only draws.
//   NoteTakerCard { view: <NoteTakerView>; panel: <NoteTakerWidget> }
Item {
    id: root
    required property var view
    property var panel: null

    readonly property bool live: view.isLive
    readonly property bool dark: view.darkSky
    readonly property color green: Qt.rgba(0.25, 0.75, 0.54, 1)
    readonly property color amber: Qt.rgba(0.94, 0.63, 0.25, 1)
    readonly property color navy: Qt.rgba(0.08, 0.13, 0.19, 1)
    readonly property color ink: dark ? Qt.rgba(0.96, 0.96, 0.97, 1) : navy
    readonly property color inkSoft: dark ? Qt.rgba(0.96, 0.96, 0.97, 0.72) : Qt.rgba(0.08, 0.13, 0.19, 0.72)
    readonly property real margin: 16

    // The card's size once its opening or closing has played: the panel is
    // fitted to it at once, and the card moves to it with the panel's motion.
    readonly property real cardWidth: openShown ? view.cardWidth : header.implicitWidth
    readonly property real cardHeight: column.implicitHeight
    // Only opening and closing move the card; what changes in it otherwise
    // (a new line of the transcript) shows at once.
    property bool moving: false
    // The open card's parts show from here: set once the motion is on.
    property bool openShown: live
    onLiveChanged: {
        if (settled) {
            moving = true
            movingEnds.restart()
        }
        openShown = live
    }
    // The card as it first shows does not move into place.
    property bool settled: false
    Timer {
        id: movingEnds
        interval: Theme.changeDuration
        onTriggered: root.moving = false
    }
    Component.onCompleted: {
        report()
        Qt.callLater(() => root.settled = true)
    }

    implicitWidth: cardWidth + 2 * margin
    implicitHeight: cardHeight + 2 * margin
    onImplicitWidthChanged: report()
    onImplicitHeightChanged: report()
    function report() {
        if (root.panel) root.panel.fit(implicitWidth, implicitHeight)
    }

    HoverHandler {
        onHoveredChanged: if (root.panel) root.panel.hover(hovered)
    }

    component Pill: AbstractButton {
        id: pill
        property bool prominent: false
        implicitWidth: label.implicitWidth + 24
        implicitHeight: 28
        Accessible.name: text
        background: Rectangle {
            radius: height / 2
            color: pill.prominent ? (root.dark ? "white" : root.navy)
                                  : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.09)
        }
        contentItem: Text {
            id: label
            text: pill.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: pill.prominent ? (root.dark ? root.navy : "white") : root.ink
            font.pointSize: 12.5 * Theme.pointScale
            font.weight: Font.Bold
        }
        PointingHand {}
    }

    // A soft shadow below the card, drawn only outside it.
    GlassShadow {
        objectName: "noteTakerShadow"
        x: card.x - reach
        y: card.y - reach
        width: card.width + 2 * reach
        height: card.height + 2 * reach
        cornerRadius: card.radius
        shadowOpacity: root.view.shadowOpacity
        shadowRadius: root.view.shadowRadius
        shadowY: root.view.shadowY
    }

    // Painted, so that the software renderer draws the half-point border on
    // the trailing and bottom edges too.
    CardSurface {
        id: card
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: root.margin
        objectName: "noteTakerCard"
        width: root.cardWidth
        height: root.cardHeight
        Behavior on width { enabled: root.moving; PanelAnimation {} }
        Behavior on height { enabled: root.moving; PanelAnimation {} }
        readonly property real radius: root.view.cornerRadius
        radii: [radius]
        fill: root.dark ? Qt.rgba(22 / 255, 28 / 255, 34 / 255, 0.78) : Qt.rgba(1, 1, 1, 0.78)
        borderWidth: 0.5
        border: Qt.rgba(1, 1, 1, root.dark ? 0.10 : 0.45)
        clip: true

        Column {
            id: column
            width: parent.width

            Item {
                id: header
                objectName: "noteTakerHeader"
                width: parent.width
                height: root.view.headerHeight
                implicitWidth: headerRow.implicitWidth + 12 + root.view.trailingMargin

                TapHandler {
                    onTapped: if (root.panel && root.view.header === "recording") root.panel.togglePin()
                }

                RowLayout {
                    id: headerRow
                    x: 12
                    width: root.live ? parent.width - 12 - root.view.trailingMargin : implicitWidth
                    height: parent.height
                    spacing: 10

                    BrenvixLogo {
                        Layout.alignment: Qt.AlignVCenter
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        size: 18
                    }

                    // Recording: the wave, the title when open, the status.
                    Item {
                        visible: root.view.header === "recording"
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 43
                        implicitHeight: 16
                        VoiceWaveBars {
                            id: wave
                            mode: root.view.waveFailed ? VoiceWaveBars.Failed : VoiceWaveBars.Live
                            count: 9
                            height: 16
                            level: root.view.level
                            tint: root.view.waveAmber ? root.amber : root.green
                        }
                        VoiceWave {
                            anchors.centerIn: parent
                            wave: wave
                        }
                    }
                    Text {
                        visible: root.view.headline !== ""
                        Layout.alignment: Qt.AlignVCenter
                        // Open, the title takes the room the status and the
                        // buttons leave.
                        Layout.fillWidth: root.live
                        Layout.maximumWidth: root.live ? Number.POSITIVE_INFINITY : 220
                        text: root.view.headline
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.ink
                        font.pointSize: (root.live ? 13.5 : 13) * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: status
                        objectName: "noteTakerStatus"
                        visible: root.view.header === "recording"
                        Layout.alignment: Qt.AlignVCenter
                        text: root.view.status
                        textFormat: Text.PlainText
                        color: root.view.statusWarns ? (root.dark ? root.amber : Qt.rgba(0.55, 0.33, 0.05, 1))
                                                     : root.inkSoft
                        font.pointSize: 12.5 * Theme.pointScale
                        font.weight: Font.DemiBold
                        HoverHandler { id: statusHover }
                        KitToolTip { text: root.view.statusTip; shown: statusHover.hovered }
                    }
                    Text {
                        visible: root.view.header === "callOver" || root.view.header === "writing"
                        Layout.alignment: Qt.AlignVCenter
                        text: root.view.header === "callOver" ? root.view.callOverText : root.view.writingText
                        textFormat: Text.PlainText
                        color: root.ink
                        font.pointSize: 13 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    // The write-up's progress.
                    Item {
                        visible: root.view.header === "writing"
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 70
                        implicitHeight: 3
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: root.view.progressLabel
                        Rectangle {
                            anchors.fill: parent
                            radius: 1.5
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.15)
                        }
                        Rectangle {
                            objectName: "noteTakerProgress"
                            width: root.view.progressWidth
                            height: 3
                            radius: 1.5
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.85)
                        }
                    }
                    ToolButton {
                        visible: root.view.showsMore
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 26
                        implicitHeight: 26
                        text: "\u2026"
                        Accessible.name: root.view.moreLabel
                        onClicked: moreMenu.popup()
                        PointingHand {}
                        contentItem: Text {
                            text: "\u2026"
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: root.ink
                            font.pointSize: 12 * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        background: Item {}
                        Menu {
                            id: moreMenu
                            MenuItem {
                                text: root.view.headsUpItem
                                onTriggered: root.view.copyHeadsUp()
                            }
                        }
                    }
                    Repeater {
                        model: root.view.buttons
                        delegate: Pill {
                            required property var modelData
                            Layout.alignment: Qt.AlignVCenter
                            objectName: "noteTaker-" + modelData.action
                            text: modelData.text
                            prominent: modelData.prominent
                            onClicked: root.view.press(modelData.action)
                        }
                    }
                }
            }

            // Open: the notes, then the live lines.
            TextArea {
                id: notes
                objectName: "noteTakerNotes"
                visible: root.openShown
                x: 14
                width: parent.width - 28
                height: visible ? Math.min(Math.max(implicitHeight, 30), 5 * 20 + 10) : 0
                topPadding: 2
                bottomPadding: 10
                leftPadding: 0
                rightPadding: 0
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: root.view.notesPrompt
                placeholderTextColor: root.inkSoft
                color: root.ink
                font.pointSize: 14 * Theme.pointScale
                background: Item {}
                text: root.view.notes
                onTextChanged: if (text !== root.view.notes) root.view.notes = text
                TapHandler {
                    onTapped: {
                        if (root.panel) root.panel.takeKeyboard()
                        notes.forceActiveFocus()
                    }
                }
                HoverHandler { id: notesHover }
                KitToolTip { text: root.view.notesTip; shown: notesHover.hovered }
            }

            // The live transcript as bubbles, the newest at the bottom;
            // older ones scroll up.
            Item {
                id: transcriptArea
                // The bubbles' measured height, kept as it changes: the area
                // grows with it up to its cap and scrolls beyond.
                property real measured: 0
                function measure() { measured = bubbles.contentHeight }
                visible: root.openShown && root.view.transcript.count > 0
                width: parent.width
                height: visible ? bubbles.height + 12 : 0

                TranscriptBubbles {
                    id: bubbles
                    x: 12
                    width: parent.width - 24
                    height: Math.min(Math.max(transcriptArea.measured, 1), root.view.transcriptMaxHeight)
                    // Kept after the layout settles, not inside it.
                    onContentHeightChanged: Qt.callLater(transcriptArea.measure)
                    clip: true
                    compact: true
                    turns: root.view.transcript
                    ink: root.ink
                    mineTint: Qt.rgba(root.green.r, root.green.g, root.green.b, root.dark ? 0.22 : 0.16)
                    theirsTint: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
                    wordsName: "noteTakerLine"
                    onCountChanged: positionViewAtEnd()
                    onHeightChanged: positionViewAtEnd()
                    Component.onCompleted: positionViewAtEnd()
                }
            }
        }
    }
}
