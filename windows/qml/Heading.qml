import QtQuick
import Brenvix

// Still missing: handing the words up to the sky band in the glass look;
// until then the words on the page in either look.
Column {
    property string title
    property string detail
    property bool glass: false

    spacing: 8
    Text { width: parent.width; text: parent.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Paper.ink; font.pointSize: 20 }
    Text { width: parent.width; text: parent.detail; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Theme.inkSecondary }
}
