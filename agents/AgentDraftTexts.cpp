/*
 * Words a draft's destination for the user and the agent: button label, header line, recipient
 * text and a title taken from the message. The functions read only the values they are given and
 * keep no state beyond a compiled pattern, and a missing name or place falls back to a more
 * general wording.
 */
#include "agents/AgentDraftTexts.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/DayTextFormat.h"
#include "model/records/FirstName.h"
#include "model/records/RecipientLine.h"

#include <QStringList>

namespace brx {

namespace {

// CR LF counts as two line ends, which leaves an empty line between them that titleFromText skips.
bool endsLine(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

} // namespace

// An unset mark counts as not new.
TextList agents::newAddresses(const AgentDraft& draft) {
    TextList out;
    for (const AgentDraft::Recipient& r : draft.to)
        if (r.isNew.value_or(false)) out.push_back(r.email);
    return out;
}

// The long form prefers a first name and falls back to recipientLine when firstName yields
// nothing. Two recipients give "Send to 2 people", a channel gives "Post in #eng".
QString agents::sendLabel(const AgentDraft& draft, bool longForm) {
    const bool slack = draft.via == AgentDraft::Via::slack;
    if (!longForm) return slack && !draft.slackPerson ? QStringLiteral("Post") : QStringLiteral("Send");
    const QString toLine = QStringLiteral("Send to ") + recipientLine(draft);
    if (!slack) {
        if (draft.to.size() >= 2) return QStringLiteral("Send to %1 people").arg(draft.to.size());
        if (draft.to.size() == 1) {
            const QString first = firstName(draft.to.front().name, draft.to.front().email);
            return first.isEmpty() ? toLine : QStringLiteral("Send to ") + first;
        }
        return toLine;
    }
    if (draft.slackPerson) {
        const QString first = firstName(*draft.slackPerson, QString());
        return first.isEmpty() ? toLine : QStringLiteral("Send to ") + first;
    }
    if (draft.slack) return QStringLiteral("Post in ") + draft.slack->place;
    return toLine;
}

bool agents::mentionsWholeChannel(const QString& text) {
    static const IcuRegex re(QStringLiteral(R"re(<!(channel|here|everyone)[^>]*>|(^|\s)@(channel|here|everyone)\b)re"),
                             IcuRegex::CaseInsensitive);
    return re.search(text);
}

// Letter case is ignored in the comparison, so a name that is only the address isn't shown twice.
QString agents::recipientText(const AgentDraft::Recipient& r) {
    if (!r.name.isEmpty() && lowercased(r.name) != lowercased(r.email))
        return r.name + QStringLiteral(" <") + r.email + u'>';
    return r.email;
}

QString agents::destinationLine(const AgentDraft& draft) {
    if (draft.via == AgentDraft::Via::slack) {
        if (draft.slackPerson) return QStringLiteral("Direct message to ") + *draft.slackPerson + QStringLiteral(" on Slack");
        return QStringLiteral("Posts in ") + (draft.slack ? draft.slack->place : QStringLiteral("Slack"));
    }
    QStringList parts;
    for (const AgentDraft::Recipient& r : draft.to)
        parts << recipientText(r);
    return QStringLiteral("To ") + parts.join(QStringLiteral(", "));
}

QString agents::titleFromText(const QString& text) {
    qsizetype start = 0;
    // Ends for every text: a last line without a line end sets start to size + 1, and an empty
    // text takes one pass and returns an empty title.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !endsLine(text[end]))
            ++end;
        const QString line = QStringView(text).mid(start, end - start).toString().simplified();
        if (!line.isEmpty()) {
            // The cut can fall just after a space, so the end is trimmed before "…" is added.
            if (characterCount(line) <= 80) return line;
            return firstCharacters(line, 80).trimmed() + QStringLiteral("…");
        }
        start = end + 1;
    }
    return {};
}

} // namespace brx
