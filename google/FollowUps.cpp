#include "google/FollowUps.h"

#include "model/records/DeadlinePhrases.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/records/AddressList.h"
#include "google/AutomatedMail.h"
#include "model/records/FirstName.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/records/PersonFirstName.h"

#include <algorithm>
#include <map>

namespace brx {

namespace {

// Lowercased, with the typographic apostrophe made plain.
QString foldedText(QStringView text) {
    QString s = lowercased(text);
    s.replace(QChar(0x2019), u'\'');
    return s;
}

bool containsAny(const QString& text, std::initializer_list<const char16_t*> phrases) {
    for (const char16_t* phrase : phrases)
        if (text.contains(QStringView(phrase)))
            return true;
    return false;
}

QStringList wordsBetweenSpaces(QStringView text) {
    return trimmedText(text).split(u' ', Qt::SkipEmptyParts);
}

// The user's addresses and the account's, lowercased.
TextSet mineOf(const QString& accountAddress, const TextSet& ownAddresses) {
    TextSet mine;
    for (const QString& a : ownAddresses)
        mine.insert(lowercased(a));
    mine.insert(lowercased(accountAddress));
    return mine;
}

bool isFromMine(const EmailMessage& message, const TextSet& mine) {
    return mine.contains(lowercased(message.from.email));
}

// What a message says: its body, or Gmail's preview when it has none.
const QString& textOf(const EmailMessage& message) {
    return message.body.isEmpty() ? message.snippet : message.body;
}

// Days and limits of a follow-up, in seconds.
constexpr double kWaitBeforeFollowUp = 172800;   // 2 days
constexpr double kLongestPastDue = 1036800;      // 12 days
constexpr double kLongestDeadlineAhead = 5184000; // 60 days

// An address fit for a Bcc line of its own: two non-empty parts around one
// "@" and none of the characters that would make it more than one address.
bool isSingleAddress(const QString& address) {
    const QStringList parts = address.split(u'@');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    for (const QChar c : address)
        if (QStringView(u",;:<>\"()[]\\").contains(c))
            return false;
    return true;
}

QString personOf(const Loop& card) {
    if (card.counterpartEmail && !card.counterpartEmail->isEmpty())
        return lowercased(*card.counterpartEmail);
    return lowercased(card.counterpart);
}

} // namespace

namespace FollowUps {

std::optional<Candidate> findCandidate(const std::vector<EmailMessage>& messages, const QString& accountAddress,
                                       const TextSet& ownAddresses, Timestamp now, const QStringList& skipOpenings) {
    const TextSet mine = mineOf(accountAddress, ownAddresses);
    const std::vector<EmailMessage> thread = droppingTrailingAutomatic(messages, mine);
    const auto sentAt =
        std::find_if(thread.rbegin(), thread.rend(), [&](const EmailMessage& m) { return isFromMine(m, mine); });
    if (sentAt == thread.rend())
        return std::nullopt;
    const std::size_t sentIndex = std::size_t(std::distance(sentAt, thread.rend()) - 1);
    const EmailMessage& sent = thread[sentIndex];
    const std::vector<EmailMessage> earlier(thread.begin(), thread.begin() + qsizetype(sentIndex) + 1);

    const Timestamp due = dueDate(earlier, accountAddress, ownAddresses).value_or(sent.date + kWaitBeforeFollowUp);
    if (now - sent.date < kWaitBeforeFollowUp || now < due || now - due > kLongestPastDue ||
        due > sent.date + kLongestDeadlineAhead)
        return std::nullopt;
    if (looksBulk(sent) || startsWithAny(sent.subject, skipOpenings) || sent.isSentOnBehalf(mine))
        return std::nullopt;

    Candidate candidate;
    candidate.message = sent;
    TextSet recipientKeys;
    for (const EmailAddresses* line : {&sent.to, &sent.cc})
        for (const EmailAddress& address : *line) {
            if (mine.contains(lowercased(address.email)) || isAutomatedAddress(address.email))
                continue;
            candidate.recipients.push_back(address);
            recipientKeys.insert(lowercased(address.email));
        }
    if (candidate.recipients.empty() || candidate.recipients.size() > 3)
        return std::nullopt;

    QStringList closingRun;
    for (std::size_t i = sentIndex + 1; i-- > 0 && isFromMine(thread[i], mine);)
        closingRun.prepend(textOf(thread[i]));
    if (!expectsReply(closingRun.join(u'\n')))
        return std::nullopt;

    for (std::size_t i = sentIndex + 1; i < thread.size(); ++i)
        if (!thread[i].isAutoReply() && !thread[i].isDeliveryFailure())
            candidate.repliesSince.push_back(thread[i]);

    TextSet to;
    for (const EmailAddress& address : sent.to)
        to.insert(lowercased(address.email));
    for (const EmailAddress& address : candidate.recipients)
        if (!to.contains(lowercased(address.email)))
            candidate.copied.push_back(lowercased(address.email));

    if (const std::optional<QString> bcc = sent.header(QStringLiteral("bcc"))) {
        TextSet taken;
        for (const EmailAddress& address : parseAddressList(*bcc)) {
            const QString key = lowercased(address.email);
            if (mine.contains(key) || isAutomatedAddress(address.email) || !isSingleAddress(address.email) ||
                recipientKeys.contains(key) || taken.contains(key))
                continue;
            taken.insert(key);
            candidate.blindCopied.push_back(address);
        }
    }
    return candidate;
}

std::optional<Deadline> closingRunDeadline(const std::vector<EmailMessage>& thread, const QString& accountAddress,
                                           const TextSet& ownAddresses, bool fromLastOwn,
                                           const std::optional<QString>& stopAt) {
    const TextSet mine = mineOf(accountAddress, ownAddresses);
    auto start = thread.rbegin();
    if (fromLastOwn) {
        start = std::find_if(thread.rbegin(), thread.rend(), [&](const EmailMessage& m) { return isFromMine(m, mine); });
        if (start == thread.rend())
            return std::nullopt;
    }
    const Calendar calendar = Calendar::current();
    for (auto it = start; it != thread.rend(); ++it) {
        if (!isFromMine(*it, mine) || (stopAt && it->id == *stopAt))
            return std::nullopt;
        if (std::optional<Deadline> deadline = deadlineDate(textOf(*it), it->date, calendar))
            return deadline;
    }
    if (thread.empty())
        return std::nullopt;
    // Only the user wrote: the subject of a thread they started may name it.
    const EmailMessage& first = thread.front();
    static const IcuRegex replyOrForward(QStringLiteral(R"(^\s*(re|fwd?)\s*:)"));
    if (replyOrForward.search(lowercased(first.subject)))
        return std::nullopt;
    return deadlineDate(first.subject, first.date, calendar);
}

std::optional<Timestamp> dueDate(const std::vector<EmailMessage>& thread, const QString& accountAddress,
                                 const TextSet& ownAddresses) {
    const std::optional<Deadline> deadline =
        closingRunDeadline(thread, accountAddress, ownAddresses, /*fromLastOwn=*/true, std::nullopt);
    if (!deadline)
        return std::nullopt;
    return nextMorningAtNine(deadline->due, Calendar::current());
}

QString bumpDraft(const QString& recipientName, const QString& recipientAddress, const QString& userFirstName) {
    const QString me = trimmedText(userFirstName);
    const QString signOff = me.isEmpty() ? QStringLiteral("Thanks!") : QStringLiteral("Thanks,\n") + me;
    QString greeting = QStringLiteral("Hi there,");
    if (!recipientName.contains(u'@') && !looksLikeOrganization(recipientName, recipientAddress)) {
        const PersonFirstName first = personFirstName(recipientName);
        if (first.found)
            greeting = QStringLiteral("Hi ") + first.name + u',';
    }
    return greeting +
           QStringLiteral("\n\nJust bumping this in case it got buried. Any update when you get a chance?\n\n") +
           signOff;
}

bool expectsReply(QStringView text) {
    QString s = foldedText(text);
    if (containsAny(s, {u"no need to reply", u"no need to respond", u"no reply needed", u"no response needed",
                        u"no reply necessary", u"no action needed", u"no action required",
                        u"nothing needed from you"}))
        return false;
    static const std::vector<IcuRegex> closers = [] {
        std::vector<IcuRegex> list;
        for (const char* pattern :
             {R"((?:let(?: me| us)? know|lmk) if (?:you|there) (?:have|are|has) (?:any )?(?:(?:other|more|further) )?(?:questions?|concerns)(?: at all)?\??)",
              R"((?:let (?:me|us) know|lmk) if (?:you need|there's|there is|i can|we can) (?:anything|help|do)[^.!?\n,;]*\??)",
              R"((?:any|other) questions,? (?:just )?(?:let me know|give me a shout|feel free)[^.!?\n,;]*)",
              R"((?:happy|glad) to (?:answer|help with) any questions[^.!?\n,;]*)",
              R"((?:feel free|don't hesitate) to (?:reach out|get in touch|ask)[^.!?\n,;]*)"})
            list.emplace_back(QString::fromUtf8(pattern));
        return list;
    }();
    for (const IcuRegex& closer : closers) {
        const std::vector<TextRange> found = closer.matches(s);
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            s.replace(it->start, it->end - it->start, QStringLiteral(" "));
    }
    if (s.contains(u'?'))
        return true;
    return containsAny(s, {u"let me know",
                           u"let us know",
                           u"can you",
                           u"could you",
                           u"would you",
                           u"please send",
                           u"please confirm",
                           u"please share",
                           u"please review",
                           u"please take a look",
                           u"please sign",
                           u"please advise",
                           u"please reply",
                           u"please respond",
                           u"kindly confirm",
                           u"your thoughts",
                           u"would love your",
                           u"what you think",
                           u"any update",
                           u"get back to me",
                           u"hear back",
                           u"look forward to hearing",
                           u"looking forward to hearing",
                           u"keen to hear",
                           u"love to hear",
                           u"waiting to hear",
                           u"when you get a chance",
                           u"when you can"});
}

bool looksBulk(const EmailMessage& message) {
    const HeaderMap& headers = message.headers;
    if (headers.contains(QStringLiteral("list-unsubscribe")) || headers.contains(QStringLiteral("list-id")))
        return true;
    if (const auto precedence = message.header(QStringLiteral("precedence"))) {
        const QString value = lowercased(*precedence);
        if (value == u"bulk" || value == u"list" || value == u"junk")
            return true;
    }
    if (const auto submitted = message.header(QStringLiteral("auto-submitted")); submitted && lowercased(*submitted) != u"no")
        return true;
    const QString text = foldedText(message.body.isEmpty() ? message.snippet : message.body);
    for (const QString& phrase : unsubscribePhrases())
        if (text.contains(phrase))
            return true;
    return false;
}

bool startsWithAny(QStringView text, const QStringList& openings) {
    const QString start = lowercased(trimmedText(text));
    for (const QString& opening : openings)
        if (start.startsWith(lowercased(opening)))
            return true;
    return false;
}

bool shortOrAsks(QStringView text) {
    int words = 0;
    bool inWord = false, counted = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
            continue;
        }
        if (!inWord)
            counted = false;
        inWord = true;
        if (!counted && c.isLetterOrNumber()) {
            counted = true;
            ++words;
        }
    }
    return words < 6 || text.contains(u'?');
}

std::optional<QString> sharedOpening(QStringView text, const QStringList& others) {
    const QStringList words = wordsBetweenSpaces(text);
    if (words.size() < 3)
        return std::nullopt;
    std::optional<qsizetype> shortest;
    for (const QString& other : others) {
        const QStringList theirs = wordsBetweenSpaces(other);
        qsizetype n = 0;
        while (n < words.size() && n < theirs.size() && equalsIgnoringCase(words[n], theirs[n]))
            ++n;
        if (n > 2 && (!shortest || n < *shortest))
            shortest = n;
    }
    if (!shortest)
        return std::nullopt;
    return words.first(*shortest).join(u' ');
}

QStringList codeTokens(QStringView text) {
    QStringList codes;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QStringView part = text.mid(start, end - start);
        if (part.size() < 6)
            return;
        int letters = 0, digits = 0;
        for (QChar c : part) {
            if (c >= u'A' && c <= u'Z')
                ++letters;
            else if (c >= u'0' && c <= u'9')
                ++digits;
            else
                return;
        }
        if (letters >= 2 && digits >= 1)
            codes.append(part.toString());
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLetterOrNumber()) {
            take(i);
            start = i + 1;
        }
    take(text.size());
    return codes;
}

Wording normalisedWording(QStringView title, const QString& firstName) {
    const QStringList codes = codeTokens(title);
    QString s = foldedText(title);
    Wording result;
    static const IcuRegex salutation(QStringLiteral(R"(^\s*\p{L}+\s*(,|\s-)\s)"));
    if (const auto match = salutation.firstMatch(s)) {
        s.remove(match->range.start, match->range.end - match->range.start);
        result.personal = true;
    }
    QStringList words;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        if (end > start) {
            const QString word = s.mid(start, end - start);
            if (!codes.contains(uppercased(word)))
                words.append(word);
        }
    };
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isLetterOrNumber() && s[i] != u'\'') {
            take(i);
            start = i + 1;
        }
    take(s.size());
    const QString name = lowercased(firstName);
    if (!name.isEmpty() && words.contains(name)) {
        words.removeAll(name);
        result.personal = true;
    }
    result.text = words.join(u' ');
    return result;
}

TextSet sameWordingIDs(const std::vector<Loop>& cards) {
    TextSet ids;
    std::map<QString, std::vector<const Loop*>> byCode;
    for (const Loop& card : cards) {
        QStringList codes = codeTokens(card.title);
        codes.removeDuplicates();
        for (const QString& code : codes)
            byCode[code].push_back(&card);
    }
    for (const auto& [code, group] : byCode) {
        TextSet people;
        for (const Loop* card : group)
            people.insert(personOf(*card));
        if (people.size() >= 3)
            for (const Loop* card : group)
                ids.insert(card->id);
    }
    struct Group {
        TextSet people, personalPeople;
        std::vector<const Loop*> cards;
    };
    std::map<QString, Group> byWording;
    for (const Loop& card : cards) {
        const Wording wording = normalisedWording(card.title, firstName(card.counterpart, {}));
        if (wording.text.isEmpty())
            continue;
        Group& group = byWording[wording.text];
        group.people.insert(personOf(card));
        if (wording.personal)
            group.personalPeople.insert(personOf(card));
        group.cards.push_back(&card);
    }
    for (const auto& [wording, group] : byWording)
        if (group.personalPeople.size() > 2 || group.people.size() > 4)
            for (const Loop* card : group.cards)
                ids.insert(card->id);
    return ids;
}

} // namespace FollowUps
} // namespace brx
