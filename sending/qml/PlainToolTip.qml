import QtQuick
import QtQuick.Controls.Basic as C

// A tooltip that shows its text as plain text: the texts here carry names
// and addresses from mail, which must never be read as markup.
C.ToolTip {
    id: tip

    delay: 400
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
