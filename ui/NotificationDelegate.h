#pragma once

// What the desktop's notification service reports back when the user acts on
// one of our notifications, routed to the app's three answers: open the
// notification's card, answer a coding agent, or pick one of a question's
// options.
//
// Any program on the session bus can send a signal that looks like the
// notification service's, so an action is taken only when it comes from the
// bus name that owns the notification service and names a notification this
// app posted and that is still out.
//
// The notifier records here what it posted (notePosted), what closed
// (noteClosed) and the service's bus name, and hands each ActionInvoked
// signal to actionInvoked.

#include "foundation/Url.h"
#include "model/AgentDecision.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <optional>

namespace brx {

class NotificationDelegate {
  public:
    // The action keys our notifications carry: "default" (the notification
    // itself was clicked) and "open" open it; "allow", "allow-always" and
    // "deny" answer a permission request; "go-ahead" and "next-prompt" (with
    // the typed text) give the agent its next prompt; "choose-" with the
    // option's position from 0 picks one of a question's options.
    static inline const char* const kOpen = "default";
    static inline const char* const kOpenInApp = "open";
    static inline const char* const kAllow = "allow";
    static inline const char* const kAllowAlways = "allow-always";
    static inline const char* const kDeny = "deny";
    static inline const char* const kGoAhead = "go-ahead";
    static inline const char* const kNextPrompt = "next-prompt";
    static inline const char* const kChoicePrefix = "choose-";

    std::function<void(const QString& id)> onOpenLoop;
    std::function<void(const QString& id, const AgentDecision& decision)> onAgentDecision;
    std::function<void(const QString& id, qsizetype index)> onAgentChoice;

    // The unique bus name (":1.42") that owns the notification service now;
    // empty while it is unknown, and then nothing is accepted.
    void setServerName(const QString& uniqueName) { server_ = uniqueName; }
    const QString& serverName() const { return server_; }

    // The service numbered our notification `identifier` `number`; a later
    // notification under the same number replaces it. With a `link`, a click
    // on the notification opens the link (through the link opener's
    // allow-list) instead of the card; its other actions answer as usual.
    void notePosted(quint32 number, const QString& identifier, std::optional<Url> link = std::nullopt);
    // The notification `number` is gone (closed, or replaced by the service).
    void noteClosed(quint32 number);
    // Our identifier of the notification `number`, or empty (for tests).
    QString identifierOf(quint32 number) const;

    // The user acted on notification `number` with `actionKey` (and `typed`,
    // the reply typed into it), as reported by `sender`. Routes the action to
    // its callback and tells whether it was taken: false for another sender
    // or a notification we did not post. A blank reply, a choice that is not
    // a number and an action key we do not know open the notification.
    bool actionInvoked(const QString& sender, quint32 number, const QString& actionKey,
                       const std::optional<QString>& typed = std::nullopt);

  private:
    struct Posted {
        QString identifier;
        std::optional<Url> link;
    };
    QString server_;
    std::map<quint32, Posted> posted_;
};

} // namespace brx
