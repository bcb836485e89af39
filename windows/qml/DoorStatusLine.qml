import QtQuick
import Brenvix

// The status under a page's title: a mint dot while what the page is about
// is on, a faint one otherwise, and the status words on one line. Read as
// one element.
Row {
    id: root
    required property PageLookView look
    property string text
    property bool on: false
    spacing: look.dotGap
    opacity: look.statusOpacity
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: root.look.dotSize
        height: width
        radius: width / 2
        color: root.on ? root.look.mint : Paper.inkSoft
        opacity: root.on ? 1 : root.look.dotOffOpacity
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        color: Paper.ink
        font.pointSize: root.look.statusSize * Theme.pointScale
        Accessible.ignored: true
    }
}
