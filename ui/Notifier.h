#pragma once

// Posts the app's desktop notifications and receives their actions.
//
// Notifications go to the desktop's notification server (over the session
// bus); a later post under the same identifier replaces the earlier one. The
// user's actions on them come back through the answers (NotificationDelegate),
// which take an action only from the server's own bus name and only for a
// notification posted here. Without a server, posts are dropped silently.
// When `deliver` is set (tests), posts go there instead and nothing reaches
// the bus.

#include "foundation/Url.h"
#include "ui/NotifierKind.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class AppModel;
struct Loop;
struct Meeting;
class DesktopNotifications;
class NotificationDelegate;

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
        std::optional<QString> category;
    };

    // What the user can do from a notification: one button, or a field to
    // type a reply into.
    struct Action {
        QString identifier;
        QString title;
        bool typed = false;
    };
    // The buttons of one sort of notification.
    struct Category {
        QString identifier;
        std::vector<Action> actions;
    };
    // The categories of a coding agent's asks: a permission request, a risky
    // one (which only opens the app), a finished turn, and a finished turn
    // with a line of its own.
    static const std::vector<Category>& fixedCategories();
    // The categories of agent questions, oldest first.
    static constexpr std::size_t kMaxQuestionCategories = 8;
    std::vector<Category> questionCategories;
    // The category of a question with `choices` (made, or moved to the
    // newest place when it exists): one "choose-<n>" button per choice, a
    // choice longer than 40 user-perceived characters cut to 40 and "…"
    // (cutText). Its identifier goes with the post.
    static constexpr qsizetype kChoiceTitleCharacters = 40;
    QString registerQuestion(const std::vector<QString>& choices);

    // A notification's title and body.
    struct Text {
        QString title;
        QString body;
    };

    // Whether the user lets the app notify.
    enum class Authorization { notDetermined, denied, authorized, provisional, ephemeral };

    Notifier();
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Set by the model's start: whether the user is in a meeting now, and
    // the kinds the user turned off. Unset: not in a meeting, nothing muted.
    std::function<bool()> inMeeting;
    std::function<std::set<NotifierKind>()> muted;
    // Where a post goes (tests record here); unset, posts go to the
    // desktop's notification server.
    std::function<void(const Notification&)> deliver;
    // Tests: what notificationSettings answers, without asking the bus.
    std::function<Authorization()> authorization;

    // For each group notification (by its identifier), the identifiers of the
    // cards it stands for.
    std::map<QString, std::vector<QString>> groups;

    // Where the user's answers go (the model owns them). Until set, actions
    // on notifications are ignored.
    void setAnswers(std::shared_ptr<NotificationDelegate> answers);
    // The notification server to use in place of the session bus's (tests
    // give one on a private bus). Forgets what was posted before.
    void setDesktop(std::unique_ptr<DesktopNotifications> desktop);

    // Posts a notification at once under `identifier`, with the buttons of
    // its `category`: nothing when its kind is muted. Unless it is news, a
    // notification posted while the user is in a meeting asks loudly only
    // when it is about an agent or a meeting ("agent:…", "meeting:…", or one
    // of the fixed categories) and passively otherwise.
    // The notification's user info keeps the identifier and the link: a
    // click on a notification with a link opens the link, else the card.
    // With a `group`, the delivered notifications of the group's other
    // identifiers are removed and the group is remembered under `identifier`.
    void post(const QString& identifier, const std::vector<QString>& group, const QString& title,
              const QString& body, Weight weight, std::optional<NotifierKind> kind, std::optional<Url> link,
              std::optional<QString> category = std::nullopt);
    // Takes the notification of `identifier` off the screen and out of every
    // group; a group left without members loses its record and its own
    // notification.
    void removeDelivered(const QString& identifier);
    // Takes every notification posted here off the screen, also those whose
    // post is still on its way to the server, and forgets the groups.
    void removeAll();

    // Whether notifications reach the user: authorized when a notification
    // server answers on the session bus and GNOME's switch for the app is
    // not off (platform/NotificationPermission.h), denied otherwise.
    QCoro::Task<Authorization> notificationSettings();

    // One line naming an item: who it is with, " · ", what it asks (either
    // alone when the other is blank or both say the same).
    static QString loopText(const Loop& loop);
    // " in " and the text, or nothing when the text is blank.
    static QString inSuffix(const QString& text);
    // A coding agent's permission request or question; in the simple look
    // the same as agentQuestionText.
    static Text agentAskText(const Loop& loop, const AppModel& model);
    // A coding agent's question: the item line, and the one question, the
    // count of questions or "Has a question".
    static Text agentQuestionText(const Loop& loop);
    // A coding agent that finished its turn and waits; `hasMessage` when its
    // last message gave the item a line of its own.
    static Text agentWaitingText(const Loop& loop, bool hasMessage, const AppModel& model);

    // The reminder of a meeting that starts in `secondsToStart` (negative
    // once begun), naming what is still open with its people (full look and
    // simple look).
    static Text meetingHeadsUp(const Meeting& meeting, const std::vector<Loop>& open, double secondsToStart);
    static Text meetingHeadsUpSimple(const Meeting& meeting, const std::vector<Loop>& open,
                                          double secondsToStart);

  private:
    struct Desktop;
    Desktop& desktop();
    const Category* category(const QString& identifier) const;
    void closeDelivered(const QString& identifier);

    std::shared_ptr<NotificationDelegate> answers_;
    std::unique_ptr<Desktop> desktop_; // made at the first post that needs it
};

} // namespace brx
