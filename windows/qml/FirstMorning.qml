import QtQuick
import Brenvix

// Still missing: the preview of the next morning; until then its greeting.
// `cards`: a list model of cards.
Column {
    id: root
    property string greeting
    property string when
    property var cards: null
    property bool sample: false
    property int total: 0
    property string note
    property bool reading: false

    Text { text: root.greeting; textFormat: Text.PlainText; color: Paper.ink }
    Text { text: root.note; visible: root.note !== ""; textFormat: Text.PlainText; color: Theme.inkSecondary }
}
