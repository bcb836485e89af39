import QtQuick
import Brenvix

// The one line on the inbox read of the first run: "Reading your inbox: 3 of
// 20" with its tray while the read goes on, its numbers counting up in
// place; once it has found work, the count of what needs the user in the
// good-news ink. Nothing shows for an empty text.
ChangingText {
    id: root
    property string words
    property string symbol
    property bool found: false

    visible: words !== ""
    text: Kit.glyph(symbol) + "  " + words
    countsUp: true
    wrapMode: Text.Wrap
    color: found ? Paper.seaglassInk : Theme.secondary
    font.pointSize: Theme.captionSize * Theme.pointScale
}
