import QtQuick
import Brenvix

// What a coding agent did on the item, in one line of small secondary text:
// its notes, then the files it changed, the rest folded behind a link that
// unfolds them in place. The line's tooltip names the failing tests. The
// text is the agent's, escaped in C++; the pressing notes are coral.
Row {
    id: root

    property AgentWorkLineModel line: null

    visible: root.line !== null && root.line.shown
    spacing: root.line ? root.line.spacing : 4

    Binding { target: root.line; property: "pressingColor"; value: Paper.coral; when: root.line !== null }

    Text {
        id: words
        objectName: "workLineText"
        width: Math.min(implicitWidth, root.width - (more.visible ? more.width + root.spacing : 0))
        text: root.line ? root.line.styledText : ""
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: (root.line ? root.line.fontSize : 13) * Theme.pointScale
        Behavior on height {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        HoverHandler { id: rowHover }
        KitToolTip {
            text: root.line ? root.line.tip : ""
            shown: rowHover.hovered && text.length > 0
        }
    }

    LinkButton {
        id: more
        objectName: "moreFiles"
        anchors.baseline: words.baseline
        visible: root.line !== null && root.line.folded
        text: root.line ? root.line.moreTitle : ""
        tint: Paper.sea
        help: root.line ? root.line.moreHelp : ""
        onClicked: root.line.showAllFiles()
    }
}
