import QtQuick
import Brenvix

// The glass look's beach when nothing is open beside the list: a clear area
// over the window's sea and sand, with the day's message in a bottle on the
// sand (opened with a click into its note, which a click puts away for good)
// and a hint pill at its foot that says how to open something here (or that
// the first inbox is being read).
Item {
    id: root

    required property MainWindowState view
    // The bottle whose note is open ({} while none is).
    property var reading: ({})
    readonly property bool readingBottle: reading.id !== undefined
    readonly property var look: view.beachHintLook
    // The bottle the note shows: kept while the note fades out.
    property var noteBottle: ({})
    onReadingChanged: if (reading.id !== undefined) noteBottle = reading

    function putAway() {
        const id = root.reading.id
        root.reading = {}
        root.view.markBottleOpened(id)
    }

    // The bottle on the sand, at the bottom-leading corner.
    BottleOnSand {
        id: bottle
        x: 28
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        night: root.view.bottleNight
        readonly property bool wanted: root.view.beachBottle.id !== undefined && !root.readingBottle
        opacity: wanted ? 1 : 0
        visible: opacity > 0
        enabled: wanted
        Behavior on opacity {
            NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
        // It rocks five times the first time it shows, then rests rocked.
        property bool rocked: false
        onVisibleChanged: rockOnce()
        Component.onCompleted: rockOnce()
        function rockOnce() {
            if (!visible || rocked || Appearance.reduceMotion)
                return
            rocked = true
            rocking.start()
        }
        SequentialAnimation {
            id: rocking
            SequentialAnimation {
                loops: 2
                NumberAnimation { target: bottle; property: "rock"; from: -4; to: 4; duration: 1100; easing.type: Easing.InOutQuad }
                NumberAnimation { target: bottle; property: "rock"; from: 4; to: -4; duration: 1100; easing.type: Easing.InOutQuad }
            }
            NumberAnimation { target: bottle; property: "rock"; from: -4; to: 4; duration: 1100; easing.type: Easing.InOutQuad }
        }

        Accessible.role: Accessible.Button
        Accessible.name: bottle.help
        // Its one action, named for what it does: pressing reads the note.
        Accessible.description: bottle.readAction
        Accessible.onPressAction: bottle.read()
        function read() { root.reading = root.view.beachBottle }
        HoverHandler {
            id: bottleHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler { onTapped: bottle.read() }
        KitToolTip { text: bottle.help; shown: bottleHover.hovered }
    }

    // The open note, centred under the sky: made when a bottle is first
    // opened.
    FirstNeedLoader {
        id: notePlace
        // As wide and high as the note.
        readonly property rect place: root.view.bottleNotePlace(root.width)
        x: place.x
        y: place.y
        needed: root.readingBottle
        sourceComponent: BottleNote {
            id: note
            width: notePlace.place.width
            height: implicitHeight
            bottle: root.noteBottle
            dark: Appearance.dark
            opacity: notePlace.shown && root.readingBottle ? 1 : 0
            visible: opacity > 0
            enabled: notePlace.shown && root.readingBottle
            Behavior on opacity {
                NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
            }
            Accessible.role: Accessible.Button
            Accessible.name: note.spoken
            Accessible.description: note.hint
            Accessible.onPressAction: root.putAway()
            HoverHandler {
                id: noteHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler { onTapped: root.putAway() }
            KitToolTip { text: note.help; shown: noteHover.hovered }
        }
    }

    Item {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.look.below
        width: Math.min(hint.implicitWidth + 2 * root.look.padX, root.width - 2 * root.look.side)
        height: hint.implicitHeight + 2 * root.look.padY
        // Keeps its words while it fades out.
        property string words
        readonly property string asked: root.view.beachHint
        onAskedChanged: if (asked !== "") words = asked
        Component.onCompleted: words = asked
        opacity: asked !== "" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }

        GlassSurface {
            anchors.fill: parent
            kind: GlassSurface.Card
            radius: height / 2
        }
        Text {
            id: hint
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * root.look.padX)
            text: pill.words
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideMiddle
            color: Paper.inkSoft
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
