#pragma once

// The notices above the list: the words, the symbol and the fix button of a
// problem, the notices that exist now in the order they are shown (for the
// simple look, and the panel's own stack of three), the panel's hold clash
// question and problem fix, and the simple look's one-line toast. A problem
// reaches here as the sentence it was recorded with, and is read by fixed
// phrases of those sentences; a text that matches none still gives a line,
// its first sentence.

#include "foundation/Timestamp.h"
#include "model/Toast.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace list {

// One notice above the list. `text` is the problem's sentence of `problem`
// and `passing`, the offered version of `update`, and empty for the rest.
struct ListNotice {
    enum class Kind {
        problem,   // the current problem, which has a fix button
        update,    // a new version is offered and its notice wasn't hidden
        passing,   // the current problem, which has no fix button
        holdClash, // a moved calendar hold clashes
        policy,    // the updated-policy notice is due
        archived,  // cards of archived mail are still open
        keyring,   // the keyring gives no key: nothing is saved until it does
    };
    Kind kind = Kind::problem;
    QString text;

    static ListNotice problem(QString text) { return {Kind::problem, std::move(text)}; }
    static ListNotice update(QString version) { return {Kind::update, std::move(version)}; }
    static ListNotice passing(QString text) { return {Kind::passing, std::move(text)}; }
    static ListNotice of(Kind kind) { return {kind, {}}; }

    // The same kind with canonically equal text.
    friend bool operator==(const ListNotice& a, const ListNotice& b);
};

// How a problem is drawn: the words shown, the name of its symbol, and the
// fix button's title when it has one.
struct ProblemNoticeLook {
    QString line;
    QString symbol;
    std::optional<QString> fix;
    friend bool operator==(const ProblemNoticeLook&, const ProblemNoticeLook&) = default;
};

// The simple look's toast line: an item being sent (by its id), or a toast.
struct SimpleToastLine {
    enum class Kind { sending, done };
    Kind kind = Kind::sending;
    QString id;
    Toast toast;

    static SimpleToastLine sending(QString id) { return {Kind::sending, std::move(id), {}}; }
    static SimpleToastLine done(Toast toast) { return {Kind::done, {}, std::move(toast)}; }

    // Both sending with the same id, or both done with equal toasts.
    friend bool operator==(const SimpleToastLine& a, const SimpleToastLine& b);
};

// The sentence of a send, post or comment that failed ("Didn't send",
// "Didn't post", "Didn't comment" at its start), cut after its first ". ":
// the first part trimmed (so ending in a full stop), and the rest, with a
// closing " Try again." cut off and none when that was all. A text without
// ". " is the first part alone. Any other text gives none.
struct DidNotSend {
    QString first;
    std::optional<QString> rest;
    friend bool operator==(const DidNotSend&, const DidNotSend&) = default;
};
std::optional<DidNotSend> splitDidNotSend(const QString& text);

// The fix button's title for a problem: the rest's fix for a failed send
// whose rest the user must fix, none for any other failed send; none for a
// problem that is retried by itself ("try again shortly."), is offline, or
// says an allowance is used up; the link title when a Google API is turned
// off; "Reconnect" for Slack, GitHub and Linear trouble and for a text that
// says "Reconnect"; else "Settings".
std::optional<QString> problemFix(const QString& text);

// The short line of a notice that has a fix button: a failed send's first
// part with ". You're offline", ". " and its rest's headline, or ". Try
// again"; "<name> needs you to sign in again" ("Gmail" for Google); "Slack
// needs you to connect again"; "You're offline"; an API that "is turned
// off"; else the first sentence without its full stop.
QString problemHeadline(const QString& text);

// The line of a notice without a fix button, with `listTime` the time the
// list was last brought up to date: the headline of a failed send; "You're
// offline" (with " · list as of " and the time of day when there is a list
// time); an allowance used up "for today · " and what happens until
// tomorrow; "Can't reach Brenvix right now · trying again" for the
// service's trouble; the first sentence and " · trying again" for a problem
// retried by itself; else the headline.
QString problemStatusLine(const QString& text, std::optional<Timestamp> listTime);

// The look of a problem's notice, the list's time being `lastSync`: with a
// fix button the headline and a filled exclamation mark; without, the status
// line and a crossed-out Wi-Fi symbol when offline, else a plain exclamation
// mark.
ProblemNoticeLook problemNoticeLook(const QString& text, std::optional<Timestamp> lastSync);

// The problem line of an account's row in the settings: the text without
// " in Settings → Accounts"; the headline instead when the headline differs
// from the first sentence and nothing but "Reconnect" follows that sentence.
QString settingsProblemLine(const QString& text);

// The notices to show now, in order: the keyring's (while it gives no key on
// a start that had nothing to read, unless hidden), the current problem with a fix button
// (unless dismissed), a clashing hold, the policy notice, the current
// problem with a fix button that was dismissed before, the archive question,
// the offered update `update` (unless the user hid that version), and the
// current problem without a fix button.
std::vector<ListNotice> listNotices(const AppModel& model, const std::optional<QString>& update);

// The panel's stack of notices, top to bottom: the keyring's, a clashing
// hold, the archive question, then the current problem (`problem` with a fix button, `passing`
// without). The same notices as `listNotices` with the same conditions; the
// panel shows the update and the policy in places of their own.
std::vector<ListNotice> panelNotices(const AppModel& model);

// The held time a meeting landed on, by its title, and the start of the
// time it would move to in words ("3:00 PM", "tomorrow at 3:00 PM",
// "Friday at 3:00 PM" against now). None while no hold clashes or the held
// time is gone.
struct HoldClashAsk {
    QString title;
    QString to;
    friend bool operator==(const HoldClashAsk&, const HoldClashAsk&) = default;
};
std::optional<HoldClashAsk> holdClashAsk(const AppModel& model);
// "A meeting landed on “Focus”. Move it to tomorrow at 3:00 PM?"
QString holdClashQuestion(const HoldClashAsk& ask);

// The whole problem text as the plain look shows it: without the words
// " in Settings → Accounts" when the fix is to reconnect (the button says
// so already).
QString plainProblemText(const QString& text, const std::optional<QString>& fix);
// The fix button's help for its word: the settings, a new connection, or
// the Google Cloud console in the browser for any other word.
QString problemFixHelp(const QString& fix);

// Opens a fix's link in the browser, only over https (through the link
// opener's own allow-list): false, and nothing opened, for any other link.
bool openFixLink(const QUrl& link);

// The fix of the problem `text`, in this order: a Google API turned off
// opens the console's page (only over https) in the browser and nothing
// else; a Google sign-in that needs renewing, with a client to sign in with
// and the user's agreement to share data, starts the sign-in again (for the
// failing Google account's address, when the problem came from one) in a
// task of its own, not waited for; anything else opens the settings through
// `openSettings` on the tab and setup sheet the text names.
void fixProblem(AppModel& model, const QString& text, const std::function<void()>& openSettings);
// True while the fix of `text` is a Google sign-in that a press started
// and that has not ended: its button waits for it.
bool fixUnderWay(const AppModel& model, const QString& text);
// The help of a fix button that waits for its sign-in: "Signing in to
// Google: finish in your browser".
QString fixUnderWayHelp();

// The simple look's toast line now: the first item in list order that is
// being sent with a send time, else the toast while it is still up, else
// none.
std::optional<SimpleToastLine> simpleToastLine(const AppModel& model);

// Gives the toast a full lifetime again from now when it was up at `at`:
// called with the moment the pointer entered the toast when it leaves, and
// with the moment a sending line covered the toasts when that line ends
// (`allowNegativeAge`: a toast raised after `at`, during the countdown,
// counts as up). An expired toast is left alone.
void restartToastIfAlive(AppModel& model, Timestamp at, bool allowNegativeAge);

} // namespace list
} // namespace brx
