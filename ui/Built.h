#pragma once

// What of the app is built so far, in one place. A control, menu command or
// key whose page or action is still to come is disabled with the reason
// given here (or not shown), so that the user can tell a missing page from a
// fault; its key is left to other applications. When one is built, its line
// in Built.cpp says so and its controls come to life.
//
// The global hot keys follow the same rule by themselves: a key is taken
// from the desktop only once its action is set (ui/GlobalHotKey.h), so
// Ctrl+Alt+N waits for the quick-add panel.

#include <QString>
#include <optional>

namespace brx::shell {

// The pages and actions that controls lead to while they are still to come.
enum class Unbuilt {
    ask,            // the Ask palette (Go → Ask Brenvix, Ctrl+K)
    policyReview,   // reading and agreeing to the changed Privacy Policy ("Review…")
    googleSetup,    // the one-time Gmail setup: making a Google sign-in client of one's own
    connectOther,   // a kind of connection this version does not know
};

// Why the controls leading to `what` are off, for their tool tip or
// accessible description; none once it is built.
std::optional<QString> notBuiltYet(Unbuilt what);

// Why a connection of `provider` ("google", "slack", …) that another
// computer keeps cannot be connected here; none when it can.
std::optional<QString> connectingNotBuiltYet(const QString& provider);

} // namespace brx::shell
