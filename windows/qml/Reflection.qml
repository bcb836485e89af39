import QtQuick
import Brenvix

// Still missing: the sparkle and the tinted box; until then the line.
Text {
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Paper.ink
}
