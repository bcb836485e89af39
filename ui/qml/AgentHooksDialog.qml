import QtQuick
import Brenvix

// Asks before the app's hooks go into a coding agent's settings file.
ConfirmPrompt {
    required property AgentHooksPrompt prompt

    confirmation: prompt
    onConfirmed: prompt.confirm()
    onCancelled: prompt.cancel()
    onDismissedWithoutAnswer: prompt.dismissed()
}
