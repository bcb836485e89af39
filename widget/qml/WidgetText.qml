import QtQuick

// Every text of the widget: plain text, never markup, cut at the end.
Text {
    textFormat: Text.PlainText
    elide: Text.ElideRight
    wrapMode: maximumLineCount > 1 ? Text.WordWrap : Text.NoWrap
    maximumLineCount: 1
}
