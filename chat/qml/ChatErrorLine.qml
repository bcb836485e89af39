import QtQuick
import Brenvix

// The line under a failed answer: the symbol, the failure's sentence and
// at most one button (Open Settings, ask the other agent, try again).
Row {
    id: root

    property ChatPaneModel pane
    property string symbol
    property bool soft
    property string sentence
    property string button
    property string help
    // 0 none, 1 Settings, 2 the other agent, 3 again
    property int action

    spacing: 6
    Text {
        id: glyph
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        color: root.soft ? Paper.inkSoft : Paper.coral
        font.pointSize: Theme.glyphSize(ChatLook.glyph, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        width: Math.max(0, root.width - glyph.width - (button.visible ? button.width + root.spacing : 0) - root.spacing)
        text: root.sentence
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.inkSoft
        font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
    }
    QuietButton {
        id: button
        visible: root.action !== 0
        text: root.button
        help: root.help
        tint: Paper.sea
        onClicked: {
            if (!root.pane)
                return;
            if (root.action === 1)
                root.pane.openSettings();
            else if (root.action === 2)
                root.pane.askOther();
            else if (root.action === 3)
                root.pane.retry();
        }
    }
}
