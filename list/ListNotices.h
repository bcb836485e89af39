#pragma once

// The notices above the list: the words, the symbol and the fix button of a
// problem, the notices that exist now in the order they are shown, and the
// simple look's one-line toast. A problem reaches here as the sentence it
// was recorded with, and is read by fixed phrases of those sentences; a text
// that matches none still gives a line, its first sentence.

#include "foundation/Timestamp.h"
#include "model/Toast.h"

#include <QString>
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

// The notices to show now, in order: the current problem with a fix button
// (unless dismissed), a clashing hold, the policy notice, the current
// problem with a fix button that was dismissed before, the archive question,
// the offered update `update` (unless the user hid that version), and the
// current problem without a fix button.
std::vector<ListNotice> listNotices(const AppModel& model, const std::optional<QString>& update);

// The simple look's toast line now: the first item in list order that is
// being sent with a send time, else the toast while it is still up, else
// none.
std::optional<SimpleToastLine> simpleToastLine(const AppModel& model);

// Called when the pointer leaves the toast it entered at `since`: a toast
// still up at that moment starts a full lifetime again from now; an expired
// one is left alone.
void holdToastAfterHover(AppModel& model, Timestamp since);

} // namespace list
} // namespace brx
