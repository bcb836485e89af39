import QtQuick
import Brenvix

// A settings row of something the user can take off a list: its title, a
// detail in the caption size and "Remove". The title's first line, the
// detail and the button's title sit on one baseline; a title of several
// lines runs on below them.
Item {
    id: row
    property string title
    property string detail
    property string removeTitle
    property string removeHelp
    // A title of one line, cut at its end, rather than wrapped.
    property bool oneLine: false
    // The detail's widest, cut in the middle beyond.
    property real detailWidth: width / 2
    property int gap: 8
    signal removed()

    readonly property real buttonBaseline: removeButton.contentItem.y + removeButton.contentItem.baselineOffset
    implicitHeight: Math.max(titleText.y + titleText.implicitHeight, removeButton.y + removeButton.implicitHeight)

    Text {
        id: titleText
        anchors.left: parent.left
        anchors.right: detailText.left
        anchors.rightMargin: row.gap
        y: Math.max(0, row.buttonBaseline - baselineOffset)
        text: row.title
        textFormat: Text.PlainText
        wrapMode: row.oneLine ? Text.NoWrap : Text.Wrap
        elide: row.oneLine ? Text.ElideRight : Text.ElideNone
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
    }
    Text {
        id: detailText
        anchors.right: removeButton.left
        anchors.rightMargin: row.detail !== "" ? row.gap : 0
        anchors.baseline: titleText.baseline
        width: Math.min(implicitWidth, row.detailWidth)
        text: row.detail
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    KitButton {
        id: removeButton
        anchors.right: parent.right
        y: Math.max(0, titleText.baselineOffset - row.buttonBaseline)
        text: row.removeTitle
        help: row.removeHelp
        Accessible.description: row.title
        onClicked: row.removed()
    }
}
