/*
 * Recognises mail that introduces the user to someone and shapes the reply to it. `isIntroduction`
 * first rules a message out by sender, recipients and thread, then hands the first names of the
 * unfamiliar recipients to `looksLikeIntroduction`, which judges the wording. On the reply side,
 * the presence of a card's `bccSender` marks an introduction and its value says whether the
 * introducer goes on Bcc. Recipients are resolved through `replyRecipients` at each call, not kept
 * between calls.
 */
#include "triage/Intros.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "google/AutomatedMail.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/PublicMail.h"
#include "model/records/Relationship.h"
#include "triage/ReplyRecipients.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kSearchedCharacters = 600;

// The last piece of the lower-cased address split at "@", empty pieces
// dropped.
std::optional<QString> lastAddressPiece(const QString& address) {
    // "a@B" gives "b", "bo" gives "bo", and "@" alone gives nothing.
    const QStringList pieces = lowercased(address).split(u'@', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.last();
}

// Phrases that address two people without naming them; one of these in the text settles the
// question, whatever the subject says.
const IcuRegex& introPhrasePattern() {
    static const IcuRegex pattern(
        QStringLiteral("\\b(introduce|introducing|intro|connect|connecting) (you two|the two of you|you both)\\b|"
                       "\\bputt?(ing)? you two in touch\\b|\\byou two should (meet|connect)\\b|"
                       "\\bfor you two to (meet|connect)\\b"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

const IcuRegex& introArrowPattern() {
    static const IcuRegex pattern(QStringLiteral("<\\s?>|<->|<=>|↔|⟷"));
    return pattern;
}

// Anchored at the start, and it needs a colon or dash after the word: "E-intro: Dana" matches,
// while "Introduction to Rust" and "Re: Intro: Dana" do not.
const IcuRegex& introSubjectPattern() {
    static const IcuRegex pattern(QStringLiteral("^\\s*(e-?)?(intro|introduction)s?\\s*[:\\-–]"),
                                  IcuRegex::CaseInsensitive);
    return pattern;
}

const IcuRegex& introWordPattern() {
    static const IcuRegex pattern(QStringLiteral("\\b(introduc\\w*|intro|meet|connect\\w*)\\b"),
                                  IcuRegex::CaseInsensitive);
    return pattern;
}

// Looks for a recipient's name inside an introducing phrase, such as "introduce you to Dana" or
// "Sam, meet Dana", then for the reverse, "Dana, meet Sam", where Sam is the user.
bool namesMatch(const QString& text, const TextList& names, const QString& userFirstName) {
    TextList kept;
    for (const QString& name : names)
        if (characterCount(name) > 1)
            kept.push_back(IcuRegex::literal(name));
    // With no names left the group would be an empty "()", and a bare "introduce " before any word
    // would match.
    if (kept.empty())
        return false;
    const QString joined = QStringList(kept.begin(), kept.end()).join(u'|');
    const QString group = u'(' + joined + u')';
    const IcuRegex named(QStringLiteral("\\b(introduce|introducing|intro) (you to )?") + group +
                             QStringLiteral("\\b|, meet ") + group + QStringLiteral("\\b|\\bconnect you with ") +
                             group + QStringLiteral("\\b|\\bput you in touch with ") + group + QStringLiteral("\\b"),
                         IcuRegex::CaseInsensitive);
    if (named.search(text))
        return true;
    if (characterCount(userFirstName) < 2)
        return false;
    const IcuRegex meetYou(QStringLiteral("\\b(") + joined + QStringLiteral("), meet ") +
                               IcuRegex::literal(userFirstName) + QStringLiteral("\\b"),
                           IcuRegex::CaseInsensitive);
    return meetYou.search(text);
}

// Whether one of the sender's keys stands as a word on a side of the arrow.
bool senderOnASide(const QString& left, const QString& right, const QString& senderName,
                   const QString& senderAddress) {
    // Both sides arrive lower-cased and the pattern below is case-sensitive, so the keys must be
    // lower-cased too.
    TextList keys{lowercased(firstName(senderName, senderAddress))};
    if (const std::optional<QString> label = triage::companyLabel(triage::addressDomain(senderAddress)))
        keys.push_back(*label);
    for (const QString& key : keys) {
        // An empty key would match at any word boundary, and a single letter at any matching
        // initial.
        if (characterCount(key) <= 1)
            continue;
        const IcuRegex word(QStringLiteral("\\b") + IcuRegex::literal(key) + QStringLiteral("\\b"));
        if (word.search(left) || word.search(right))
            return true;
    }
    return false;
}

// A name that is empty, holds an "@" or repeats the address says nothing beyond the address, so
// callers show the address instead.
bool isPlainName(const EmailAddress& person) {
    return !person.name.isEmpty() && !person.name.contains(u'@') &&
           person.name.compare(person.email, Qt::CaseInsensitive) != 0;
}

} // namespace

std::optional<QString> triage::addressDomain(const QString& address) { return lastAddressPiece(address); }

std::optional<QString> triage::companyLabel(const std::optional<QString>& domain) {
    if (!domain || isConsumerMailDomain(*domain))
        return std::nullopt;
    // "acme.co.uk" gives "acme", and "mail.acme.com" gives "mail".
    return domain->section(u'.', 0, 0);
}

bool triage::looksLikeIntroduction(const QString& subject, const QString& rawText, const TextList& names,
                                   const QString& userFirstName, const QString& senderName,
                                   const QString& senderAddress) {
    QString text = firstCharacters(rawText, kSearchedCharacters);
    // A typographic apostrophe becomes the straight one, so a name such as "D'Arcy" is found in
    // either spelling of the text.
    text.replace(QChar(0x2019), u'\'');
    if (introPhrasePattern().search(text) || namesMatch(text, names, userFirstName))
        return true;
    // The text alone did not settle it, so the subject must carry an arrow or an intro prefix and
    // the text at least one linking word.
    const std::optional<IcuRegex::Match> arrow = introArrowPattern().firstMatch(subject);
    if (!arrow && !introSubjectPattern().search(subject))
        return false;
    if (!introWordPattern().search(text))
        return false;
    if (!arrow)
        return true;
    // An arrow also titles ordinary meetings: in "Acme <> Beta" from a sender at acme.com, "acme"
    // stands on the left, so the sender is one of the two parties and this is no introduction.
    const QString left = lowercased(QStringView(subject).left(arrow->range.start));
    const QString right = lowercased(QStringView(subject).mid(arrow->range.end));
    return !senderOnASide(left, right, senderName, senderAddress);
}

bool triage::isIntroduction(const AppModel& model, const EmailMessage& message,
                            const std::vector<EmailMessage>& thread, const TextSet& ownAddresses,
                            const QString& userFirstName, const std::vector<EmailAddress>& to,
                            const std::vector<EmailAddress>& cc, const std::set<QString>& mailingLists) {
    TextSet own;
    for (const QString& address : ownAddresses)
        own.insert(lowercased(address));
    if (own.contains(lowercased(message.from.email)))
        return false;
    if ((to.empty() && cc.empty()) || !mailingLists.empty())
        return false;
    if (isReplyOrForward(message))
        return false;
    // `thread` may hold the message itself, so that one is told apart by id; a single other
    // message is enough to rule an introduction out.
    if (std::ranges::any_of(thread, [&](const EmailMessage& m) { return m.id != message.id; }))
        return false;

    // Consumer domains stay out, or everyone who shares the user's public mail provider would pass
    // for a colleague.
    TextSet companyDomains;
    for (const QString& address : own)
        if (const std::optional<QString> domain = lastAddressPiece(address); domain && !isConsumerMailDomain(*domain))
            companyDomains.insert(*domain);

    const TextList& priority = coreState(model).prefs().priorityPeople;
    TextList names;
    for (const auto* line : {&to, &cc}) {
        for (const EmailAddress& recipient : *line) {
            const QString address = lowercased(recipient.email);
            const Person person{recipient.name, address, std::nullopt};
            // Each check in this loop drops only the one recipient: a single unfamiliar person
            // among colleagues keeps the message in play, and only that person's name is searched
            // for.
            if (!list::matchingKeys(person, priority).empty() || list::isPriorityPerson(model, address))
                continue;
            // One answer in either direction makes the person known; a record with both counts at
            // 0 does not.
            if (const std::optional<Relationship> r = list::relationshipWith(model, person);
                r && r->answered + r->theyAnswered > 0)
                continue;
            if (companyDomains.contains(lastAddressPiece(address).value_or(QString())))
                continue;
            names.push_back(firstName(recipient.name, recipient.email));
        }
    }
    if (names.empty())
        return false;
    const QString& text = message.body.isEmpty() ? message.snippet : message.body;
    return looksLikeIntroduction(message.subject, text, names, userFirstName, message.from.name, message.from.email);
}

triage::IntroductionContext triage::introductionContext(const QString& introducerName,
                                                        const QString& introducerAddress,
                                                        const std::vector<EmailAddress>& to,
                                                        const std::vector<EmailAddress>& cc,
                                                        bool movesIntroducerToBcc) {
    IntroductionContext context;
    context.introducer = firstName(introducerName, introducerAddress);
    if (context.introducer.isEmpty())
        context.introducer = introducerAddress;
    // With two people on To and one on Cc, only the two count as introduced.
    for (const EmailAddress& person : to.empty() ? cc : to)
        context.introduced.push_back(isPlainName(person) ? firstName(person.name, person.email) : person.email);
    context.movesIntroducerToBcc = movesIntroducerToBcc;
    return context;
}

std::optional<triage::IntroductionContext> triage::introductionContext(const Loop& loop, const AppModel& model) {
    // Tests presence, not value: false means the introducer stays on the reply, which still
    // answers an introduction.
    if (!loop.bccSender || !loop.counterpartEmail)
        return std::nullopt;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    if (r.to.empty() && r.cc.empty())
        return std::nullopt;
    return introductionContext(loop.counterpart, *loop.counterpartEmail, r.to, r.cc, *loop.bccSender);
}

void triage::setIntroducerOnBcc(AppModel& model, const QString& id, bool on) {
    const std::vector<Loop>& loops = coreState(model).loops();
    // The field's presence is what marks an introduction, so the setter runs only where it already
    // exists; an unknown id or a card that is not open changes nothing.
    const bool found = std::ranges::any_of(
        loops, [&](const Loop& l) { return l.id == id && l.status == Loop::Status::open && l.bccSender; });
    if (found)
        list::setBccSender(model, id, on);
}

bool isIntroReply(const Loop& loop, const AppModel& model) {
    // Absent and false both fail here, unlike in `introductionContext`, which accepts false.
    if (loop.kind != Loop::Kind::reply || loop.bccSender != true || !loop.gmail)
        return false;
    if (loop.gmail->replyTo.contains(QLatin1Char(',')))
        return false;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    return !r.to.empty() || !r.cc.empty();
}

std::optional<QString> introducedNames(const Loop& loop, const AppModel& model) {
    if (!isIntroReply(loop, model))
        return std::nullopt;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    TextList people;
    // A recipient found in `r.lists` appears by address even with a plain name, since a first name
    // cut from a list's title would read like a person.
    for (const auto* line : {&r.to, &r.cc})
        for (const EmailAddress& person : *line)
            people.push_back(isPlainName(person) && !r.lists.contains(lowercased(person.email))
                                 ? firstName(person.name, person.email)
                                 : person.email);
    return drafting::andList(people, QLocale());
}

} // namespace brx
