/*
 * Gathers the user's names and thread standing for channel messages that might speak to the user
 * without an id mention. needsNameTest sorts out the other messages first, and they get an empty
 * context without a call to Slack. The profile names are kept in the sources state, so later
 * messages reuse them.
 */
#include "slack/SlackMentionContext.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "state/Preferences.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// A channel message from somebody else that does not name the user by id:
// only such a message is worth a name test.
bool needsNameTest(const SlackMessageEvent& event, const QString& me) {
    if (!event.user || *event.user == me || event.botId)
        return false;
    if (event.subtype && !slackKeptSubtypes().contains(*event.subtype))
        return false;
    if (event.isDirect())
        return false;
    // The closing bracket belongs to the test: for the id U1, "<@U1>" matches but "<@U12>" does
    // not.
    return !event.text.contains(QStringLiteral("<@") + me + u'>');
}

bool hasText(const QString& name) { return !name.trimmed().isEmpty(); }

} // namespace

QCoro::Task<slack::SlackMentionContext> slack::slackMentionContext(AppModel& model, SlackMessageEvent event, QString me,
                                                                   SlackClient client) {
    if (!needsNameTest(event, me))
        co_return SlackMentionContext{};

    if (!sourcesState(model).slackOwnNames) {
        ModelPointer self(&model);
        const auto profile = co_await client.person(me);
        if (!self)
            co_return SlackMentionContext{};
        // A failed read leaves the names unknown, so the next message asks
        // again.
        if (profile) {
            TextList own{profile->name};
            if (profile->realName)
                own.push_back(*profile->realName);
            sourcesState(model).slackOwnNames = std::move(own);
        }
    }

    SlackMentionContext context;
    // A thread's first message can carry its own ts as threadTs, so equal values don't count as a
    // reply. The joined threads are looked up as channel, colon and thread time, such as
    // "C1:170.5".
    context.inThread = event.threadTs && *event.threadTs != event.ts &&
                       (event.parentUserId == me ||
                        syncState(model).slackThreadsJoined.contains(event.channel + u':' + *event.threadTs));

    TextList names;
    if (const QString& first = coreState(model).prefs().firstName; hasText(first)) names.push_back(first);
    // Still unset after a failed profile read; the first name from the preferences then stands
    // alone, or the list is empty.
    if (const std::optional<TextList>& own = sourcesState(model).slackOwnNames)
        for (const QString& name : *own)
            if (hasText(name))
                names.push_back(name);
    context.names = std::move(names);
    co_return context;
}

} // namespace brx
