import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// Asks before signing in with a session handed over by a link; only an
// answer closes it (the model's pending hand-over goes). Any web page can
// open such a link, so the safe answer is the default: Return and Escape
// both mean "Cancel".
ConfirmPrompt {
    id: dialog

    required property SignInHandoffPrompt prompt

    confirmation: prompt
    closePolicy: Popup.NoAutoClose
    onConfirmed: prompt.signIn()
    onCancelled: prompt.cancel()

    Shortcut {
        sequences: ["Escape", "Return", "Enter"]
        enabled: dialog.visible
        onActivated: {
            dialog.answered = true
            dialog.prompt.cancel()
        }
    }
}
