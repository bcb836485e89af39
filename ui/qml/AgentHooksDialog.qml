import QtQuick
import Brenvix

// Asks before the app's hooks go into a coding agent's settings file.
ConfirmPrompt {
    required property AgentHooksPrompt prompt

    shown: prompt.shown
    title: prompt.title
    message: prompt.message
    confirmTitle: prompt.confirmTitle
    cancelTitle: prompt.cancelTitle
    onConfirmed: prompt.confirm()
    onCancelled: prompt.cancel()
    onDismissedWithoutAnswer: prompt.dismissed()
}
