#pragma once

// The items a chat answer cites, by their keys: a key read as its source,
// account and id, and the web address a context hit's reference holds.

#include <QString>
#include <QStringView>
#include <optional>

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
