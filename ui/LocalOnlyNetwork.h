#pragma once

// The QML engine's network access: refuses every address that is not on
// this machine, so that nothing a view shows (an image in a mail, say) makes
// the app fetch from the network.

class QQmlEngine;

namespace brx::shell {

// Gives `engine` the refusing network access; call before it loads a view.
void restrictToLocalFiles(QQmlEngine& engine);

} // namespace brx::shell
