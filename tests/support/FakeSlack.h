#pragma once

// Slack's conversations as its Web API keeps and pages them, on a fake
// server, for read-backs of posts whose answer was lost.
//
// "chat.postMessage" stores the post as Slack keeps its text: a bare web
// address becomes "<https://…>", a mail address "<mailto:…|…>", a channel
// mention gains the channel's name ("<#C9|general>"), "&", "<" and ">" that
// open none of its markup are escaped (the escapes already written stay),
// line ends become "\n", and the emoji it knows become their codes (a
// thumbs-up with a skin tone ":+1::skin-tone-4:"). "conversations.history"
// lists a conversation's top-level messages newest first and
// "conversations.replies" a thread, its parent first on every page and the
// replies oldest first; both list only what is newer than `oldest` (the
// parent aside), in pages of `limit` (100 when not given), with "has_more"
// and an opaque "response_metadata.next_cursor".

#include "tests/support/FakeHttpServer.h"

#include "foundation/Clock.h"

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brx::test {

class FakeSlack {
public:
    struct Message {
        QString ts;
        QString user;
        QString text; // as Slack keeps it
        std::optional<QString> thread;
    };

    // Answers under `base` ("/slack/api") on `server`; posts are `me`'s and
    // are stamped with `clock`'s time.
    FakeSlack(FakeHttpServer& server, QString base, QString me, const Clock& clock);

    // What a post's text becomes in Slack.
    static QString keptText(const QString& sent, const std::map<QString, QString>& channelNames = {});

    // Stores a message by `user` as Slack would; its ts.
    QString add(const QString& channel, const QString& user, const QString& text,
                std::optional<QString> thread = std::nullopt);
    // `count` messages by someone else ("U2"), one after the other.
    void addOthers(const QString& channel, int count, std::optional<QString> thread = std::nullopt);

    const std::vector<Message>& messages(const QString& channel) { return channels_[channel]; }
    // The messages of `channel` by `user`.
    std::vector<Message> messagesBy(const QString& channel, const QString& user) const;

    // How the next posts end once stored: answered (the default), or with
    // the connection closed before any answer.
    FakeHttpServer::Reply::Behaviour postEnds = FakeHttpServer::Reply::Behaviour::answer;
    // The reads of a conversation, counted from 1, that answer 500.
    std::set<int> failingReads;
    // The reads of a conversation so far.
    int reads() const { return reads_; }
    std::map<QString, QString> channelNames;

private:
    FakeHttpServer::Reply post(const FakeHttpServer::Request& request);
    FakeHttpServer::Reply read(const FakeHttpServer::Request& request, bool replies);
    QString nextTs();

    QString me_;
    const Clock* clock_;
    std::map<QString, std::vector<Message>> channels_;
    double lastTs_ = 0;
    int reads_ = 0;
};

} // namespace brx::test
