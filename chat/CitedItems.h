#pragma once

// The items a chat answer cites, by their keys: a key read as its source,
// account and id, and the web address a context hit's reference holds.

#include <QString>
#include <QStringView>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::chat {

struct ChatItemKey {
    enum class Source { email, calendar, meeting, slack, card, granola, hubspot, salesforce };
    std::optional<Source> source;
    std::optional<QString> account; // mail and calendar keys only
    QString id;
    friend bool operator==(const ChatItemKey&, const ChatItemKey&) = default;

    // The source its first segment names, ignoring case; none for others.
    static std::optional<Source> sourceOf(QStringView key);
    static ChatItemKey parse(QStringView key);
    // The first http or https address under "permalink", "url", "link",
    // "htmlLink" or "webLink" of a reference that is a JSON object.
    static std::optional<QString> linkFromRef(QStringView ref);
};

} // namespace brx::chat

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::chat {

// The open item of the mail thread a mail key names: not snoozed past now,
// of the key's account (ignoring case) when both name one.
std::optional<Loop> chatLoopForMailKey(const AppModel& model, const ChatItemKey& key);
// An item's title as a cited chip shows it: who it is with, " · " and what
// it asks.
QString chatLoopTitle(const Loop& loop);

// The title of a cited item, from the list, the meetings or the context
// store; none when nothing knows it.
QCoro::Task<std::optional<QString>> chatItemTitle(AppModel& model, QString key);
// Opens a cited item: the item itself, its web page or the page its context
// hit links to; when none opens, the key is copied and the answer is false.
QCoro::Task<bool> openChatItem(AppModel& model, QString key);

} // namespace brx::chat
