/*
 * A plain switch from connect control to setup sheet; connectButton and googleRow share Google's.
 */
#include "windows/PageActions.h"

namespace brx::windows {

SetupSheet setupSheetFor(ConnectControl control) {
    switch (control) {
    case ConnectControl::connectButton:
    case ConnectControl::googleRow: return SetupSheet::google;
    case ConnectControl::slackRow: return SetupSheet::slack;
    case ConnectControl::githubRow: return SetupSheet::github;
    case ConnectControl::linearRow: return SetupSheet::linear;
    }
    // Reached only by a value outside the enum.
    return SetupSheet::google;
}

} // namespace brx::windows
