import QtQuick
import Brenvix

// The person row at the foot of the new item page: how quickly each side
// usually replies (while the game plan is off, or in the classic look) and
// the button that opens everything with the person.
Item {
    id: root

    required property LoopCardView card

    readonly property ItemPageView page: card.page

    implicitHeight: Math.max(times.visible ? times.implicitHeight : 0, everything.implicitHeight)

    Text {
        id: times
        visible: root.page.showsReplyTimes
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - everything.width - root.page.spacerMin)
        text: root.page.replyTimes
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    QuietButton {
        id: everything
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.page.everythingTitle
        help: root.page.everythingHelp
        tint: Paper.sea
        onClicked: root.page.openPerson()
    }
}
