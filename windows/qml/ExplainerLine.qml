import QtQuick
import Brenvix

// One paragraph of explanation above an example, wrapping as it needs.
Text {
    required property PageLookView look
    leftPadding: look.explainerPadding
    rightPadding: look.explainerPadding
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Paper.ink
    font.pointSize: look.rowTextSize * Theme.pointScale
}
