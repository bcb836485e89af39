import QtQuick
import Brenvix

// A line of plain text whose changes move: the old words fade out as the new
// fade in, or, counting up, the words that changed (a number, say) rise into
// place from below while the old ones rise away (counting down, they come
// down from above while the old ones sink away), the rest of the line
// standing still (a cross-fade only under reduced motion, and for words that
// wrap onto a second line). The first words show at once.
Item {
    id: root

    property string text
    property color color
    property font font
    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap
    property int maximumLineCount: 1000
    property bool countsUp: false
    property bool countsDown: false
    property int duration: Theme.changeDuration
    property int easing: Theme.changeEasing
    // How far the last change has come: 0 shows the old words, 1 the new.
    property real change: 1
    // A still picture of a moment of a change: `change` is set, not run.
    property bool still: false
    // Off where an element around the line reads its words out already.
    property bool readOut: true

    readonly property bool rises: (countsUp || countsDown) && !Appearance.reduceMotion
    // Upward counting up, downward counting down.
    readonly property real rise: rises ? shown.implicitHeight * (countsDown ? -0.6 : 0.6) : 0

    property string words
    property string before
    property bool ready: false
    // Rising, the line is drawn in three: what stays at the start, what
    // changed, and what stays at the end.
    readonly property bool split: rises && change < 1 && shown.lineCount <= 1
    readonly property var part: Kit.changedPart(before, words)

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight
    baselineOffset: shown.baselineOffset

    Component.onCompleted: {
        words = text
        ready = true
    }
    onTextChanged: {
        if (!ready || text === words)
            return
        before = words
        words = text
        if (still)
            return
        changing.stop()
        change = 0
        changing.start()
    }

    NumberAnimation {
        id: changing
        target: root
        property: "change"
        to: 1
        duration: root.duration
        easing.type: root.easing
    }

    Text {
        id: leaving
        width: root.width
        wrapMode: root.wrapMode
        maximumLineCount: root.maximumLineCount
        visible: root.change < 1 && !root.split
        opacity: 1 - root.change
        text: root.before
        textFormat: Text.PlainText
        elide: root.elide
        color: root.color
        font: root.font
        Accessible.ignored: true
    }
    Text {
        id: shown
        width: root.width
        wrapMode: root.wrapMode
        maximumLineCount: root.maximumLineCount
        opacity: root.split ? 0 : root.change
        text: root.words
        textFormat: Text.PlainText
        elide: root.elide
        color: root.color
        font: root.font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !root.readOut
    }

    Row {
        visible: root.split
        Text {
            text: root.part.head
            textFormat: Text.PlainText
            color: root.color
            font: root.font
            Accessible.ignored: true
        }
        Item {
            width: was.implicitWidth + (now.implicitWidth - was.implicitWidth) * root.change
            height: now.implicitHeight
            Text {
                id: was
                y: -root.rise * root.change
                opacity: 1 - root.change
                text: root.part.was
                textFormat: Text.PlainText
                color: root.color
                font: root.font
                Accessible.ignored: true
            }
            Text {
                id: now
                y: root.rise * (1 - root.change)
                opacity: root.change
                text: root.part.now
                textFormat: Text.PlainText
                color: root.color
                font: root.font
                Accessible.ignored: true
            }
        }
        Text {
            text: root.part.tail
            textFormat: Text.PlainText
            color: root.color
            font: root.font
            Accessible.ignored: true
        }
    }
}
