/*
 * Turns a user's reply in a relay's Slack thread into a decision for the waiting agent. The reply
 * is matched to a record in the model's agentRelays by channel and thread time stamp, made plain
 * text, then taken as a next prompt, a yes or no, or answers to questions, according to what the
 * record says was posted. What can be read goes to answerAgentAsk; a yes, no or answer that can't
 * be read gets a hint in the thread, and the record stays, so the user may reply again.
 */
#include "slack/AgentRelayReplies.h"

#include "agents/AgentAsks.h"
#include "agents/HookEvents.h"
#include "agents/PermissionRequests.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "slack/AgentRelay.h"
#include "slack/SlackText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Entries must be lower case, as yesOrNo lowercases the reply first. The array size must equal the
// number of entries: a spare slot would be an empty view, and an empty reply would then count as
// allow.
const std::array<QStringView, 15> kYesWords{u"yes",   u"y",     u"yep",      u"yeah",     u"ok",
                                            u"okay",  u"allow", u"approve",  u"approved", u"go",
                                            u"go ahead", u"sure", u"\U0001F44D", u":+1:", u":thumbsup:"};
const std::array<QStringView, 10> kNoWords{u"no",   u"n",          u"nope", u"deny",  u"don't",
                                           u"dont", u"stop",       u"\U0001F44E", u":-1:", u":thumbsdown:"};

bool isPunctuationAt(QStringView text, qsizetype at, qsizetype& width) {
    char32_t c = text[at].unicode();
    width = 1;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text[at], text[at + 1]);
        width = 2;
    }
    return QChar::isPunct(c);
}

// White space and punctuation trimmed from both ends.
QStringView trimmedOfPunctuation(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    qsizetype width = 1;
    // White space short-circuits the test and leaves width as it was, so its step is a fixed 1.
    while (start < end && (text[start].isSpace() || isPunctuationAt(text, start, width)))
        start += text[start].isSpace() ? 1 : width;
    while (end > start) {
        qsizetype at = end - 1;
        // Steps back to the first half of a surrogate pair, so that an emoji is judged whole and
        // not cut in two.
        if (text[at].isLowSurrogate() && at > start && text[at - 1].isHighSurrogate())
            --at;
        if (!text[at].isSpace() && !isPunctuationAt(text, at, width))
            break;
        end = at;
    }
    return text.sliced(start, end - start);
}

template <size_t N> bool isOneOf(QStringView word, const std::array<QStringView, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<AgentDecision> yesOrNo(QStringView trimmed) {
    const QString word = lowercased(trimmed);
    // Both forms are tried: "Yes!" matches only once trimmed to "yes", while ":+1:" matches only
    // untrimmed, as trimming leaves "+1".
    const QStringView bare = trimmedOfPunctuation(word);
    if (isOneOf(word, kYesWords) || isOneOf(bare, kYesWords))
        return AgentDecision::allow();
    if (isOneOf(word, kNoWords) || isOneOf(bare, kNoWords))
        return AgentDecision::deny();
    return std::nullopt;
}

// A whole decimal number with an optional sign; none for anything else. A
// number too large to hold reads as 0, which no option has.
std::optional<qint64> numberToken(QStringView token) {
    qsizetype at = (token.startsWith(u'+') || token.startsWith(u'-')) ? 1 : 0;
    if (at == token.size())
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = at; i < token.size(); ++i) {
        const char16_t c = token[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The cap keeps the product within qint64 however long the token is, while the loop still
        // checks the remaining characters: ten nines read as 0, but ten nines and an "x" are no
        // number.
        if (value < 1'000'000'000)
            value = value * 10 + (c - u'0');
        else
            value = 1'000'000'000;
    }
    if (value >= 1'000'000'000)
        return 0;
    return token.startsWith(u'-') ? -value : value;
}

// One answer line of `question`; the outer none when it cannot be read, the
// inner none when it answers nothing.
std::optional<std::optional<QString>> answerLine(QStringView line, const AgentQuestion& question) {
    if (line.isEmpty())
        return std::nullopt;
    std::vector<qint64> numbers;
    bool allNumbers = true;
    qsizetype start = 0;
    // Runs one step past the end to close the last token. In "1, 3" the empty stretch between
    // comma and space is skipped, giving 1 and 3; "2 please" clears allNumbers and is read as
    // text.
    for (qsizetype i = 0; i <= line.size() && allNumbers; ++i) {
        if (i < line.size() && line[i] != u',' && line[i] != u' ')
            continue;
        if (i > start) {
            const std::optional<qint64> number = numberToken(line.sliced(start, i - start));
            if (number)
                numbers.push_back(*number);
            else
                allNumbers = false;
        }
        start = i + 1;
    }
    const AgentQuestion::OptionList& options = question.options;
    if (allNumbers && !numbers.empty()) {
        // A number that no option has makes the line unreadable instead of passing as the user's
        // own words: with three options, "4" brings the hint.
        for (const qint64 number : numbers)
            if (number < 1 || number > qint64(options.size()))
                return std::nullopt;
        // Tokens are counted before repeats are merged, so "2 2" is refused for a single choice.
        if (!question.multiSelect && numbers.size() != 1)
            return std::nullopt;
        TextSet picked;
        // The label comes from the recorded question, so it is the agent's own text even where the
        // Slack message showed it masked.
        for (const qint64 number : numbers)
            picked.insert(options[size_t(number - 1)].label);
        return ClaudeHooks::answerText(options, picked, QString());
    }
    const QString folded = keyFold(line);
    for (const AgentQuestion::Option& option : options)
        if (keyFold(option.label) == folded)
            return std::optional<QString>(option.label);
    return ClaudeHooks::answerText(options, {}, line.toString());
}

} // namespace

std::optional<AgentDecision> slack::parseRelayAnswer(const QString& text,
                                                     const std::optional<AgentQuestionList>& questions) {
    const QString trimmed = trimmedText(text);
    if (!questions || questions->empty())
        return yesOrNo(trimmed);

    std::vector<QStringView> lines;
    // A single question takes the whole reply, line breaks included, so an answer in the user's
    // own words may span several lines.
    if (questions->size() == 1) {
        lines.push_back(trimmed);
    } else {
        for (const QStringView line : nonEmptyLines(trimmed))
            if (const QStringView part = trimSpacesAndTabs(line); !part.isEmpty())
                lines.push_back(part);
    }
    // Lines pair with questions by position, so one too few or too many rejects the whole reply
    // rather than shifting answers onto the wrong questions.
    if (lines.size() != questions->size())
        return std::nullopt;

    TextMap<QString> answers;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AgentQuestion& question = (*questions)[i];
        const std::optional<std::optional<QString>> answer = answerLine(lines[i], question);
        if (!answer)
            return std::nullopt;
        if (*answer)
            answers[question.question] = **answer;
        else
            answers.erase(question.question);
    }
    return AgentDecision::answers(std::move(answers));
}

// True means the message belonged to a relay's thread and is used up, even if nothing came of it,
// as with an empty prompt.
bool slack::handleRelayReply(AppModel& model, const SlackMessageEvent& event) {
    // 1-2. A reply in the thread of a relay still held.
    if (!event.threadTs)
        return false;
    TextMap<AgentRelay>& relays = coreState(model).agentRelays;
    // A record has an empty ts until its post is confirmed, and such a record must match no reply.
    const auto found = std::find_if(relays.begin(), relays.end(), [&](const auto& entry) {
        return entry.second.channel == event.channel && !entry.second.ts.isEmpty() &&
               entry.second.ts == *event.threadTs;
    });
    if (found == relays.end())
        return false;
    const QString id = found->first;
    AgentRelay& relay = found->second;

    // 3. Settled: told once.
    if (relay.settled) {
        if (!relay.toldSettled) {
            relay.toldSettled = true;
            replyInRelayThread(model, relay, QStringLiteral("Already settled: ") + *relay.settled + u'.');
        }
        return true;
    }

    // The yes and no words are compared exactly, so an unseen character left in the text would
    // keep a plain "yes" from matching.
    const QString plain = strippingInvisibles(slackPlainText(event.text, sourcesState(model).slackNames));

    // 4. A finished turn: the reply is its next prompt.
    if (relay.nextPrompt) {
        const QString prompt = trimmedText(plain);
        if (prompt.isEmpty())
            return true;
        // The agent may have moved on since the post, so the hold is checked now, before the
        // prompt is handed over.
        if (agentsState(model).heldForPrompt().contains(id))
            agents::answerAgentAsk(model, id, AgentDecision::next(prompt));
        else
            replyInRelayThread(model, relay,
                               QStringLiteral("It isn't waiting here any more; answer it in the terminal."));
        return true;
    }

    // 5. A question or a permission request.
    const AgentRelay copy = relay;
    // Uses the questions recorded when the card was posted, so the numbers refer to the options
    // the user saw.
    const std::optional<AgentDecision> decision = parseRelayAnswer(plain, copy.questions);
    if (decision && decision->kind() == AgentDecision::Case::allow) {
        // Only an allow is stopped here; a deny for the same card goes through to answerAgentAsk.
        const Loop* card = findLoop(model, id);
        if (card && agents::onlyAtMac(*card)) {
            replyInRelayThread(model, copy,
                               QStringLiteral("This one can only be allowed at your computer. Reply *no* to deny it."));
            return true;
        }
    }
    if (!decision) {
        // Zero covers both absent and empty questions, the same split parseRelayAnswer makes, so
        // the hint fits the way the reply was read.
        const size_t asked = copy.questions ? copy.questions->size() : 0;
        const QString hint =
            asked == 0   ? QStringLiteral("Reply *yes* to allow or *no* to deny.")
            : asked == 1 ? QStringLiteral("Reply with an option's number, or your own words.")
                         : QStringLiteral("Answer each question on its own line, with an option's number or your own "
                                          "words.");
        replyInRelayThread(model, copy, hint);
        return true;
    }
    agents::answerAgentAsk(model, id, *decision);
    return true;
}

} // namespace brx
