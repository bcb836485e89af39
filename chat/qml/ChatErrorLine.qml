import QtQuick
import Brenvix

// The line under a failed answer: the symbol, the failure's sentence and
// at most one button (Open Settings, ask the other agent, try again), all
// on the sentence's first baseline.
Item {
    id: root

    property ChatPaneModel pane
    property string symbol
    property bool soft
    property string sentence
    property string button
    property string help
    // 0 none, 1 Settings, 2 the other agent, 3 again
    property int action

    readonly property int spacing: 6
    // The button stands taller than the text: the sentence goes down so
    // that the button's baseline meets its first line.
    readonly property real firstBaseline: Math.max(sentenceText.baselineOffset, glyph.baselineOffset,
                                              button.visible ? button.baselineOffset : 0)
    implicitHeight: Math.max(glyph.y + glyph.height, sentenceText.y + sentenceText.height,
                             button.visible ? button.y + button.height : 0)

    Text {
        id: glyph
        y: root.firstBaseline - baselineOffset
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        color: root.soft ? Paper.inkSoft : Paper.coral
        font.pointSize: Theme.glyphSize(ChatLook.glyph, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        id: sentenceText
        x: glyph.width + root.spacing
        y: root.firstBaseline - baselineOffset
        // As wide as its words, so that the button follows them; long
        // words wrap short of the button.
        width: Math.max(0, Math.min(implicitWidth, root.width - x - (button.visible ? button.width + root.spacing : 0)))
        text: root.sentence
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.inkSoft
        font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
    }
    QuietButton {
        id: button
        // Right after the words, their widest line when they wrap.
        x: sentenceText.x + Math.ceil(sentenceText.contentWidth) + root.spacing
        y: root.firstBaseline - baselineOffset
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
