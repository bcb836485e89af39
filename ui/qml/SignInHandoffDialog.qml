import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// Asks before signing in with a session handed over by a link; only an
// answer closes it (the model's pending hand-over goes).
ConfirmPrompt {
    required property SignInHandoffPrompt prompt

    confirmation: prompt
    closePolicy: Popup.NoAutoClose
    onConfirmed: prompt.signIn()
    onCancelled: prompt.cancel()
}
