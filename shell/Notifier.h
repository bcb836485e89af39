#pragma once

// Posts the app's desktop notifications and receives their actions.
//
// Still missing: posting over the desktop's notification service, accepting
// actions only for notifications we posted, and removing delivered ones.
// Until then a post that is not muted goes to `deliver` when one is set, and
// nowhere otherwise.

#include "foundation/Url.h"
#include "shell/NotifierKind.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brx {

struct Loop;
struct Meeting;

class Notifier {
  public:
    // How loudly a notification asks: with the default sound, passively, or
    // neither (a repeat).
    enum class Weight { needsYou, news, again };

    // One notification as it goes to the desktop.
    struct Notification {
        QString identifier;
        std::vector<QString> group; // earlier identifiers of the same group
        QString title;
        QString body;
        Weight weight = Weight::needsYou;
        std::optional<NotifierKind> kind;
        std::optional<Url> link;
    };

    // A notification's title and body.
    struct Text {
        QString title;
        QString body;
    };

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Set by the model's start: whether the user is in a meeting now, and
    // the kinds the user turned off. Unset: not in a meeting, nothing muted.
    std::function<bool()> inMeeting;
    std::function<std::set<NotifierKind>()> muted;
    // Where a post goes (tests record here).
    std::function<void(const Notification&)> deliver;

    // Posts a notification at once under `identifier`: nothing when its kind
    // is muted. Unless it is news, a notification posted while the user is in
    // a meeting asks loudly only when it is about an agent or a meeting
    // ("agent:…", "meeting:…") and passively otherwise.
    void post(const QString& identifier, const std::vector<QString>& group, const QString& title, const QString& body,
              Weight weight, std::optional<NotifierKind> kind, std::optional<Url> link);

    // The reminder of a meeting that starts in `secondsToStart` (negative
    // once begun), naming what is still open with its people (full look and
    // simple look).
    static Text meetingReminderText(const Meeting& meeting, const std::vector<Loop>& open, double secondsToStart);
    static Text meetingReminderTextSimple(const Meeting& meeting, const std::vector<Loop>& open,
                                          double secondsToStart);
};

} // namespace brx
