import QtQuick
import Brenvix

// Still missing: the sample sender's face and lines; until then the reply.
Text {
    property bool glass: true
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Paper.ink
}
