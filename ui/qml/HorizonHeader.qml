import QtQuick
import Brenvix

// The band of sky at the top of the day views (ui/HorizonHeader.h): the sky
// of the moment, its haze, its life, the sun or the moon on its arc, the
// dark scheme's horizon line and the two lines of words in the lower
// leading corner; while the list is clear, the sea scene with today's
// shells hangs below. Everything drawn comes from the header's model; the
// view only measures its width and where its words end.
Item {
    id: root
    required property HorizonHeaderModel header

    implicitHeight: header.fullHeight
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: header.accessibleName
    Accessible.description: header.accessibleValue

    Binding { target: root.header; property: "width"; value: root.width }
    Binding { target: root.header; property: "dark"; value: Appearance.dark }
    Binding { target: root.header; property: "increaseContrast"; value: Appearance.highContrast }
    Binding { target: root.header; property: "reduceMotion"; value: Appearance.stillScenes }
    Component.onCompleted: header.appeared()

    Item {
        id: band
        width: root.width
        height: root.header.bandHeight
        clip: true

        // The sky and what lies on it (HorizonSky.qml); a header of words
        // alone reads none of it until it shows the sky.
        FirstNeedFile {
            anchors.fill: parent
            needed: !root.header.wordsOnly
            visible: !root.header.wordsOnly
            file: Qt.resolvedUrl("HorizonSky.qml")
            values: ({ header: root.header })
        }

        Column {
            id: words
            readonly property real room: Math.max(0, root.width - 2 * root.header.sidePadding)
            readonly property real limit: root.header.wordsLimit >= 0 ? Math.min(room, root.header.wordsLimit) : room
            x: root.header.sidePadding
            y: parent.height - root.header.bottomPadding - height
            width: Math.min(limit, Math.ceil(Math.max(titleMetrics.advanceWidth, subtitleMetrics.advanceWidth)))
            spacing: root.header.lineSpacing
            // Told after the layout settles: the header's look follows where
            // the words end, and the words' limit follows the look.
            onWidthChanged: Qt.callLater(words.tellEnd)
            function tellEnd() { root.header.textEnd = width + root.header.sidePadding }
            Component.onCompleted: root.header.textEnd = width + root.header.sidePadding

            TextMetrics { id: titleMetrics; font: root.header.titleFont; text: root.header.title }
            TextMetrics { id: subtitleMetrics; font: root.header.subtitleFont; text: root.header.subtitle }

            // The header reads as one element, its two lines together.
            Text {
                id: title
                width: words.width
                visible: text !== ""
                Accessible.ignored: true
                text: root.header.title
                textFormat: Text.PlainText
                color: root.header.titleInk
                font: root.header.titleFont
                wrapMode: root.header.titleOneLine ? Text.NoWrap : Text.Wrap
                maximumLineCount: root.header.titleOneLine ? 1 : 1000
                fontSizeMode: root.header.titleOneLine ? Text.HorizontalFit : Text.FixedSize
                minimumPointSize: root.header.titleFont.pointSize * 0.8
                elide: root.header.titleOneLine ? Text.ElideRight : Text.ElideNone
                // A new title cross-fades: the old words fade out, the new in.
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: title; property: "opacity"; to: 0; duration: Theme.changeDuration / 2; easing.type: Theme.changeEasing }
                        PropertyAction { }
                        NumberAnimation { target: title; property: "opacity"; to: 1; duration: Theme.changeDuration / 2; easing.type: Theme.changeEasing }
                    }
                }
            }
            // Its numbers count up in place as they change.
            ChangingText {
                id: subtitle
                width: words.width
                visible: text !== ""
                readOut: false
                text: root.header.subtitle
                color: root.header.subtitleInk
                font: root.header.subtitleFont
                wrapMode: Text.Wrap
                maximumLineCount: root.header.subtitleLines
                countsUp: true
            }
        }
    }

    // The still-water scene (HorizonShore.qml), read and made the first time
    // the sea shows; drawn until its fade out ends.
    FirstNeedFile {
        id: shore
        needed: root.header.sea
        visible: root.header.sea || (item !== null && item.opacity > 0)
        y: band.height
        width: root.width
        height: root.header.seaHeight
        file: Qt.resolvedUrl("HorizonShore.qml")
        values: ({ header: root.header, place: shore })
    }
}
