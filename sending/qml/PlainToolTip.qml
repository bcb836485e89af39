import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A tooltip that shows its text as plain text: the texts here carry names
// and addresses from mail, which must never be read as markup. It closes on
// a press or a key anywhere in the app and when its text changes, and comes
// back only when the pointer returns to its control (ToolTipDismissal).
C.ToolTip {
    id: tip

    delay: Theme.toolTipDelay
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }

    ToolTipDismissal {
        text: tip.text
        // Also a tip still waiting out its delay: it must not open later.
        onDismiss: tip.close()
    }
}
