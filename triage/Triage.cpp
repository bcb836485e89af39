// The sorting of new mail and Slack messages: the rules, the request to the
// decisions client, the scores made of its answers and the failure routing.

#include "triage/Triage.h"

#include "foundation/HttpClient.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "google/AutomatedMail.h"
#include "model/records/FirstName.h"
#include "triage/PromiseSentences.h"
#include "triage/ThreadCards.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// For mail this covers the latest message together with the run of messages joined to it, not each
// one by itself.
constexpr qsizetype kBodyLimit = 3000;
constexpr qsizetype kEarlierLimit = 300;
constexpr qsizetype kAboutLimit = 1500;
// Compared with the service name in errors. If the two differ, a 401 no longer reaches the
// sign-out hook, and afterFailure treats the error as another service's.
const QString kOwnService = QStringLiteral("Brenvix");

// The number, when it is finite, held to [low, high].
std::optional<double> bounded(std::optional<double> value, double low, double high) {
    // NaN has to go before the clamp, which would let it through and make later threshold tests
    // false. A finite value out of range is kept at the nearer end: 1.2 becomes 1.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return std::clamp(*value, low, high);
}

// Null when the question has no answer. The pointer leads into `answers` and is good only as long
// as that map is.
const DecisionsClient::Answer* answerOf(const Triage::Answers& answers, const char* name) {
    const auto it = answers.find(QString::fromLatin1(name));
    return it == answers.end() ? nullptr : &it->second;
}

// The answer's probability held to [0, 1]; none when not answered or not
// a finite number.
std::optional<double> probabilityOf(const Triage::Answers& answers, const char* name) {
    const DecisionsClient::Answer* a = answerOf(answers, name);
    return a ? bounded(a->probability, 0, 1) : std::nullopt;
}

// No answer counts as 0, so in the products below a missing "suspicious" or "bulk_mail" takes
// nothing off the score. Use probabilityOf where a missing answer must differ from a 0.
double probability(const Triage::Answers& answers, const char* name) {
    return probabilityOf(answers, name).value_or(0);
}

std::optional<double> scoreOf(const Triage::Answers& answers, const char* name, double highest) {
    const DecisionsClient::Answer* a = answerOf(answers, name);
    return a ? bounded(a->score, 0, highest) : std::nullopt;
}

// Lowercased for lookup, so whoever searches the set has to lowercase the address too.
TextSet lowercasedSet(const QString& address, const TextList& aliases) {
    TextSet own{lowercased(address)};
    for (const QString& a : aliases)
        own.insert(lowercased(a));
    return own;
}

// The display name, or the address when it has none.
QString shownName(const EmailAddress& a) { return a.name.isEmpty() ? a.email : a.name; }

QString addressesOf(const EmailAddresses& list) {
    QStringList out;
    for (const EmailAddress& a : list)
        out.push_back(a.email);
    return out.join(QStringLiteral(", "));
}

// "The user: Ana <ana@x.com>", or the address alone without a name.
QString userLine(const QString& userName, const QString& address) {
    return QStringLiteral("The user: ") +
           (userName.isEmpty() ? address : userName + QStringLiteral(" <") + address + u'>');
}

// Tells errors our own service answered with from the rest; afterFailure settles for the rules on
// these without asking the `failed` hook.
bool isOwnServiceError(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->service == kOwnService;
}

// The probability a one-question ask answered, telling the triage's hooks
// how it went: a sign-out of our own service, the service unavailable, or an
// answer.
std::optional<double> answeredProbability(const Triage& self,
                                          const std::expected<DecisionsClient::Outcome, RequestError>& outcome,
                                          const char* name) {
    // The hooks are optional, so each is tested before it is called. The caller gets none for a
    // failure and learns its cause only through them.
    if (!outcome) {
        if (isHttpError(outcome.error(), kOwnService, 401) && self.brenvixSignedOut)
            self.brenvixSignedOut();
        if (Triage::isServiceUnavailable(outcome.error()) && self.unavailable)
            self.unavailable(outcome.error());
        return std::nullopt;
    }
    // An outcome without a usable probability gives none as well, and then `answered` isn't told.
    const std::optional<double> probability = probabilityOf(outcome->answers, name);
    if (probability && self.answered)
        self.answered();
    return probability;
}

} // namespace

// Wrapped as a bad server response because the `unavailable` hook takes a RequestError, and an
// empty but successful answer brings no error of its own.
RequestError Triage::SortingDown::error() {
    return HttpError{HttpError::Kind::badServerResponse, description()};
}

// ---- Rules and tests

const QString& Triage::promptBody(const EmailMessage& message) {
    // Returns a reference into `message`, which must outlive its use.
    return message.body.isEmpty() ? message.snippet : message.body;
}

// Only the "To" addresses count, in any case; a user who is merely in "Cc" gives false.
bool Triage::sentToUser(const EmailMessage& message, const QString& address, const TextList& aliases) {
    const TextSet own = lowercasedSet(address, aliases);
    return std::ranges::any_of(message.to, [&](const EmailAddress& a) { return own.contains(lowercased(a.email)); });
}

bool Triage::looksLikeBulkMail(const EmailMessage& message) {
    // Replies and forwards are let off first: they may quote a newsletter's footer without being
    // bulk mail.
    if (isReplyOrForward(message))
        return false;
    // Only the last 600 characters are searched, where footers stand, so the same words early in a
    // long message don't count. Curly apostrophes are made straight to fit phrases spelt that way.
    QString tail = lowercased(lastCharacters(promptBody(message), 600));
    tail.replace(QChar(0x2019), u'\'');
    static const QStringList footers{
        QStringLiteral("view this email in your browser"), QStringLiteral("view it in your browser"),
        QStringLiteral("view in browser"),                 QStringLiteral("all rights reserved"),
        QStringLiteral("email preferences"),               QStringLiteral("this email was sent to"),
        QStringLiteral("shop now"),
    };
    const auto inTail = [&](const QString& phrase) { return tail.contains(phrase); };
    return std::ranges::any_of(unsubscribePhrases(), inTail) || std::ranges::any_of(footers, inTail);
}

// Either the word "digest" in the sender's name or subject, or a count such as "3 new comments" in
// the subject or first line, is enough. "New comments" without a number isn't.
bool Triage::looksLikeDigest(const EmailMessage& message) {
    static const IcuRegex digest(QStringLiteral("\\bdigest\\b"), IcuRegex::CaseInsensitive);
    static const IcuRegex counted(
        QStringLiteral("\\b\\d+\\s+new\\s+(?:reviews?|ratings?|comments?|responses?|replies|mentions?|messages?|"
                       "notifications?|submissions?)\\b"),
        IcuRegex::CaseInsensitive);
    if (digest.search(message.from.name) || digest.search(message.subject))
        return true;
    // Blank lines before the text are skipped; if all are blank this stays empty and matches
    // nothing.
    QStringView firstLine;
    for (QStringView line : QStringView(promptBody(message)).split(u'\n')) {
        if (!trimSpacesAndTabs(line).isEmpty()) {
            firstLine = line;
            break;
        }
    }
    return counted.search(message.subject) || counted.search(firstLine);
}

// Cuts the stock offers of help out of the text and looks for a request in what is left. "Here is
// the file. Let me know if you have any questions." gives true; with "Please sign it." in front,
// "please" is left over and the result is false.
bool Triage::onlyOffersHelp(const QString& text) {
    static const IcuRegex offer(
        QStringLiteral(
            "(?:let me know|lmk|feel free to (?:reach out|ask|get in touch|let me know|ping me)|(?:happy|glad) to "
            "(?:help with|answer)|don't hesitate to (?:reach out|ask|get in touch)|reach out|ping me)(?: to me)?"
            "(?: if you have| with| should you have| about| for)? (?:any |other |more |further )*questions"
            "[^.!?\\n]*[.!]*|(?:any |other |more |further )*questions\\?\\s*(?:ask me|just ask|ping me|reach out|"
            "let me know)[^.!?\\n]*[.!]*|(?:any |other |more |further )*questions,? (?:reply to me|just ask|let "
            "me know|ask me|ping me|reach out)[^.!?\\n]*[.!]*"),
        IcuRegex::CaseInsensitive);
    // It includes "let me know", which offers use too, so it may only be run on the text after the
    // offers are cut out.
    static const IcuRegex ask(
        QStringLiteral("\\b(?:please|pls|plz|can you|could you|would you|will you|can we|could we|let me "
                       "know|lmk|thoughts|need (?:you|your)|your (?:approval|sign-?off|signature|review|input|"
                       "feedback|decision|ok|okay|go-ahead)|by (?:mon|tues|wednes|thurs|fri|satur|sun)day|by "
                       "(?:eod|eow|tomorrow|tonight|end of)|sign|approve|confirm|review|rsvp|reply|respond|"
                       "deadline|asap|urgent)\\b"),
        IcuRegex::CaseInsensitive);
    // The patterns are written with a straight apostrophe. The ranges found below are positions in
    // this copy, so the remainder must be cut from it as well.
    QString plain = text;
    plain.replace(QChar(0x2019), u'\'');
    const std::vector<TextRange> offers = offer.matches(plain);
    // Text without an offer is not "only an offer", even when it asks for nothing.
    if (offers.empty())
        return false;
    QString left;
    qsizetype from = 0;
    for (const TextRange& r : offers) {
        left += QStringView(plain).mid(from, r.start - from);
        // The space keeps the words on both sides of a removed offer apart; run together, they
        // could hide a request word from the word-boundary test.
        left += u' ';
        from = r.end;
    }
    left += QStringView(plain).mid(from);
    return !left.contains(u'?') && !ask.search(left);
}

// Says whether the next move is the user's. It isn't when the mail wasn't sent to them, is a
// digest, follows the user's own question, or has the sender promising to act.
bool Triage::waitsOnUser(const EmailMessage& message, const std::vector<EmailMessage>& thread,
                         const QString& address, const TextList& aliases) {
    if (!sentToUser(message, address, aliases) || looksLikeDigest(message))
        return false;
    // Takes the last fitting entry of the list without comparing the dates of the candidates, so
    // the thread has to come oldest first. A message with the same date counts as before.
    const EmailMessage* before = nullptr;
    for (const EmailMessage& m : thread)
        if (m.id != message.id && !(m.date > message.date))
            before = &m;
    // If the user asked something in the message just before, this one is taken as the answer to
    // it.
    if (before && lowercasedSet(address, aliases).contains(lowercased(before->from.email)) &&
        promptBody(*before).contains(u'?'))
        return false;
    static const IcuRegex commitment(QStringLiteral("\\b(?:i'll|i will|i'm going to|i am going to|we'll|we will)\\b"),
                                     IcuRegex::CaseInsensitive);
    return std::ranges::none_of(triage::findPromiseSentences(promptBody(message)),
                                [&](const triage::PromiseSentence& p) { return commitment.search(p.sentence); });
}

// The values go in by position, so they must follow the order of Judgment's fields. A question
// mark in mail sent to the user raises the first two from 0.3 and 0.2 to 0.7 and 0.6. The report
// is left empty, which keeps adjust from raising a judgment made by rules alone.
Judgment Triage::ruleJudgment(const EmailMessage& message, const QString& address, const TextList& aliases) {
    const bool asks = promptBody(message).contains(u'?') && sentToUser(message, address, aliases);
    return Judgment{asks ? 0.7 : 0.3,          asks ? 0.6 : 0.2, 1.0, 1.0, QStringLiteral("reply"), true,
                    looksLikeBulkMail(message) ? 1.0 : 0.0, std::nullopt, std::nullopt};
}

// There is no recipient to check here, so a question mark alone counts as asking. The bulk-mail
// value stays empty, unlike for mail.
Judgment Triage::slackRuleJudgment(const QString& text) {
    const bool asks = text.contains(u'?');
    return Judgment{asks ? 0.7 : 0.3, asks ? 0.6 : 0.2, 1.0,         0.4, QStringLiteral("reply"),
                    true,             std::nullopt,     std::nullopt, std::nullopt};
}

Judgment Triage::adjust(Judgment judgment, const EmailMessage& message, const std::vector<EmailMessage>& thread,
                        const QString& address, const TextList& aliases) {
    // Lowering comes before raising, so the second rule wins when both apply: a customer report at
    // 0.9 that closes with an offer of help goes to 0.2 and then up to 0.7.
    if (onlyOffersHelp(promptBody(message)))
        judgment.needsReply = std::min(judgment.needsReply, 0.2);
    // A missing bulk-mail value counts as not bulk. The raise needs a report, which only the
    // client's answers can set.
    if (judgment.report && (!judgment.bulkMail || *judgment.bulkMail < 0.3) &&
        waitsOnUser(message, thread, address, aliases))
        judgment.needsReply = std::max(judgment.needsReply, 0.7);
    return judgment;
}

// ---- Prompts

QStringList Triage::aboutLines(const std::optional<QString>& about) {
    // With nothing to tell, the whole block goes, heading and dashes included, so callers can add
    // the result without a test.
    if (!about || about->isEmpty())
        return {};
    return {QString(),
            QStringLiteral("About the user, in their own words (their role, what they're responsible for, what "
                           "matters to them; judge what needs them with it):"),
            QStringLiteral("---"), cutText(*about, kAboutLimit), QStringLiteral("---")};
}

QString Triage::emailPrompt(const EmailMessage& message, const std::vector<EmailMessage>& thread,
                            const QString& address, const TextList& aliases, const QString& userName,
                            const std::optional<QString>& about) {
    QString user = userLine(userName, address);
    if (!aliases.empty())
        user += QStringLiteral(", who also writes as ") + QStringList(aliases.begin(), aliases.end()).join(u", ");
    QStringList lines{user};
    lines += aboutLines(about);
    lines += {QString(), QStringLiteral("Latest message:"),
              QStringLiteral("From: ") + shownName(message.from) + QStringLiteral(" <") + message.from.email + u'>',
              QStringLiteral("To: ") + addressesOf(message.to)};
    if (!message.cc.empty())
        lines.push_back(QStringLiteral("Cc: ") + addressesOf(message.cc));
    lines += {QStringLiteral("Subject: ") + message.subject, QString()};

    // Messages of this run are put before the latest one in the same body. Their ids go into
    // `inBody`, so that they aren't listed again under the earlier messages.
    const std::vector<EmailMessage> run = triage::burstBefore(message, thread);
    QStringList body;
    TextSet inBody{message.id};
    for (const EmailMessage& m : run) {
        body.push_back(promptBody(m));
        inBody.insert(m.id);
    }
    body.push_back(promptBody(message));
    lines.push_back(cutText(body.join(QStringLiteral("\n\n")), kBodyLimit));

    // Holds pointers into `thread`, which stays unchanged until the prompt is joined.
    std::vector<const EmailMessage*> earlier;
    for (const EmailMessage& m : thread)
        if (!inBody.contains(m.id))
            earlier.push_back(&m);
    if (!earlier.empty()) {
        lines += {QString(), QStringLiteral("Earlier in the thread, oldest first:")};
        // Starts at the last three: with five earlier messages at index 2. The size test is needed
        // because the subtraction is unsigned and would wrap round for fewer than three.
        for (size_t i = earlier.size() > 3 ? earlier.size() - 3 : 0; i < earlier.size(); ++i)
            lines.push_back(QStringLiteral("- ") + shownName(earlier[i]->from) + QStringLiteral(": ") +
                            cutText(promptBody(*earlier[i]), kEarlierLimit));
    }
    return lines.join(u'\n');
}

QString Triage::slackPrompt(const QString& text, const QString& sender, const QString& place,
                            const QString& userName, const std::optional<QString>& about) {
    QStringList lines{QStringLiteral("The user: ") + (userName.isEmpty() ? QStringLiteral("the account owner") : userName)};
    lines += aboutLines(about);
    lines += {QString(), QStringLiteral("Latest message, on Slack (") + place + QStringLiteral("):"),
              QStringLiteral("From: ") + sender, QString(), cutText(text, kBodyLimit)};
    return lines.join(u'\n');
}

QString Triage::stepPrompt(const GranolaNotes::FoundPromise& step, const Meeting& meeting, const QString& address,
                           const QString& userName, const std::optional<QString>& about) {
    QStringList lines{userLine(userName, address)};
    lines += aboutLines(about);
    lines += {QString(), QStringLiteral("Meeting: ") + meeting.title};
    const auto nameOf = [](const Meeting::Attendee& a) { return a.name.isEmpty() ? a.email : a.name; };
    // The first attendee marked as organizer, if there is one; the line is left out otherwise.
    const auto organizer = std::ranges::find_if(meeting.attendees, &Meeting::Attendee::organizes);
    if (organizer != meeting.attendees.end())
        lines.push_back(QStringLiteral("Organizer: ") + nameOf(*organizer));
    if (!meeting.attendees.empty()) {
        QStringList names;
        // Keeps a large meeting from filling the prompt: of 13 attendees ten are named, followed
        // by ", and 3 more".
        for (size_t i = 0; i < std::min<size_t>(10, meeting.attendees.size()); ++i)
            names.push_back(nameOf(meeting.attendees[i]));
        QString others = QStringLiteral("Others there: ") + names.join(QStringLiteral(", "));
        if (meeting.attendees.size() > 10)
            others += QStringLiteral(", and ") + QString::number(meeting.attendees.size() - 10) +
                      QStringLiteral(" more");
        lines.push_back(others);
    }
    lines += {QString(), QStringLiteral("Next step, from the user's notes:"), QStringLiteral("What: ") + step.what,
              QStringLiteral("For: ") + step.person};
    if (step.due)
        lines.push_back(QStringLiteral("Due: ") + *step.due);
    if (step.said)
        lines.push_back(QStringLiteral("In the notes: ") + *step.said);
    return lines.join(u'\n');
}

// ---- Answers into scores

std::optional<double> Triage::todoScore(const Answers& answers) {
    // None without an answer to the to-do question, so "not asked" stays apart from "surely not".
    // Otherwise doubts scale it down: 0.9 with suspicious 0.1 and bulk 0.5 gives 0.9 × 0.9 × 0.5 =
    // 0.405.
    const std::optional<double> todo = probabilityOf(answers, "todo_for_user");
    if (!todo)
        return std::nullopt;
    return *todo * (1 - probability(answers, "suspicious")) * (1 - probability(answers, "bulk_mail"));
}

// Makes a judgment from the answers alone. Missing ones get a fallback: 0 for probabilities and
// urgency, 1 for effort and "reply" for the kind.
Judgment Triage::judgment(const Answers& answers) {
    const double suspicious = probability(answers, "suspicious");
    Judgment j;
    // Either doubt at 1 brings this to 0. For example 0.8 with suspicious 0.5 and bulk 0.25 gives
    // 0.8 × 0.5 × 0.75 = 0.3.
    j.needsReply = probability(answers, "needs_reply") * (1 - suspicious) * (1 - probability(answers, "bulk_mail"));
    j.directAsk = probability(answers, "direct_ask");
    j.urgency = scoreOf(answers, "urgency", 3).value_or(0);
    j.effort = scoreOf(answers, "effort", 2).value_or(1);
    const DecisionsClient::Answer* kind = answerOf(answers, "kind");
    j.kind = kind && kind->choice ? *kind->choice : QStringLiteral("reply");
    // Stays empty when not answered, unlike in the product above, because the field is optional
    // and adjust reads empty and low alike as not bulk.
    j.bulkMail = probabilityOf(answers, "bulk_mail");
    // A message at least as likely suspicious as not gets no report, and so can't be raised by
    // adjust. A choice other than the two leaves the report empty too.
    if (!(probabilityOf(answers, "suspicious").value_or(0) >= 0.5)) {
        const DecisionsClient::Answer* report = answerOf(answers, "report");
        if (report && report->choice == u"bug")
            j.report = CustomerReport::bug;
        else if (report && report->choice == u"feature")
            j.report = CustomerReport::feature;
    }
    j.todo = todoScore(answers);
    return j;
}

// Lays the answers that did come over the rules' judgment. needs_reply isn't among them:
// answeredJudgment comes here only when that one has no usable probability, so the rules' value
// stands.
Judgment Triage::merge(Judgment rules, const Answers& answers) {
    const Judgment asked = judgment(answers);
    // The member pointer is `auto` because the fields differ in type: numbers, text and optional
    // values go through the same helper.
    const auto take = [&](const char* name, auto Judgment::* field) {
        if (answerOf(answers, name))
            rules.*field = asked.*field;
    };
    take("direct_ask", &Judgment::directAsk);
    take("urgency", &Judgment::urgency);
    take("effort", &Judgment::effort);
    take("kind", &Judgment::kind);
    take("bulk_mail", &Judgment::bulkMail);
    take("report", &Judgment::report);
    take("todo_for_user", &Judgment::todo);
    return rules;
}

// ---- Why line

QStringList Triage::whyParts(const Judgment& judgment, const QString& senderFirstName) {
    // Urgency runs from 0 to 3 and is read to the nearest step, so 1.4 says "reply this week" and
    // 1.5 "reply today"; under 0.5 nothing is said. Effort is mentioned only when low, so its
    // fallback of 1 adds no part.
    QStringList parts;
    if (judgment.urgency >= 2.5)
        parts.push_back(senderFirstName.isEmpty() ? QStringLiteral("someone is waiting on this")
                                                  : senderFirstName + QStringLiteral(" is waiting on this"));
    else if (judgment.urgency >= 1.5)
        parts.push_back(QStringLiteral("reply today"));
    else if (judgment.urgency >= 0.5)
        parts.push_back(QStringLiteral("reply this week"));
    if (judgment.effort < 0.5)
        parts.push_back(QStringLiteral("takes a minute"));
    return parts;
}

QString Triage::whyLine(const Judgment& judgment, const EmailMessage& message, const QString& address,
                        const TextList& aliases) {
    // A direct ask wins over how the mail was addressed. The last form also covers a user found in
    // neither "To" nor "Cc", as with a mailing list.
    QStringList parts{judgment.directAsk >= 0.6             ? QStringLiteral("Asked you directly")
                      : sentToUser(message, address, aliases) ? QStringLiteral("Sent to you")
                                                              : QStringLiteral("You're cc'd")};
    // Left empty for a sender without a name, so that whyParts writes "someone" instead of a piece
    // of the address.
    const QString first = message.from.name.isEmpty() ? QString() : firstName(message.from.name, message.from.email);
    parts += whyParts(judgment, first);
    return parts.join(QStringLiteral(" · "));
}

bool Triage::isServiceUnavailable(const RequestError& error) { return ai::isServiceOutage(error); }

// ---- The judges

std::expected<Judgment, RequestError> Triage::afterFailure(const RequestError& error, const Judgment& rules,
                                                          const QString& key) const {
    // Sorts failures into two roads. An outage or an error of our own service gives the rules'
    // judgment and tells the hooks; for anything else the `failed` hook, given the message's key,
    // decides between the rules and passing the error on.
    const bool outage = isServiceUnavailable(error);
    if (!outage && !isOwnServiceError(error)) {
        if (failed && failed(key))
            return rules;
        return std::unexpected(error);
    }
    // The tests are separate, so an error that is both a 401 of our service and an outage tells
    // both hooks.
    if (isHttpError(error, kOwnService, 401) && brenvixSignedOut)
        brenvixSignedOut();
    if (outage && unavailable)
        unavailable(error);
    return rules;
}

std::vector<DecisionsClient::Question> Triage::questions() const {
    std::vector<DecisionsClient::Question> out = mailQuestions();
    // Outside to-do mode the question isn't sent, and the judgment's to-do score then stays empty.
    if (todoMode)
        out.push_back(todoQuestion());
    return out;
}

std::optional<Judgment> Triage::answeredJudgment(const DecisionsClient::Outcome& outcome, const Judgment& rules) const {
    // A needs_reply answer without a usable probability is no answer: the
    // message stays judged by the rules (to be judged again), never "not
    // needed" by default.
    if (probabilityOf(outcome.answers, "needs_reply")) {
        // Told for a partial or refused answer below as well: the service is working, even if it
        // didn't answer everything.
        if (answered)
            answered();
        return judgment(outcome.answers);
    }
    // Some answers, or questions the service refused, show that it did respond, so what there is
    // gets merged into the rules.
    if (!outcome.answers.empty() || !outcome.refused.empty()) {
        if (answered)
            answered();
        return merge(rules, outcome.answers);
    }
    // A good request with nothing in it: the AI is out.
    if (unavailable)
        unavailable(SortingDown::error());
    // None leaves the choice to the caller: sortEmail falls back to its adjusted rules, sortSlack
    // to the plain ones.
    return std::nullopt;
}

// The message data is taken by value because the task outlives the call while it waits. `http` is
// a reference, so the caller has to keep it alive until the task is done.
QCoro::Task<std::expected<Judgment, RequestError>> Triage::sortEmail(HttpClient& http, EmailMessage message,
                                                                     std::vector<EmailMessage> thread,
                                                                     QString address, TextList aliases,
                                                                     QString userName) const {
    // A copy that lives as long as the task, whatever becomes of this one.
    const Triage self = *this;
    const Judgment rules = ruleJudgment(message, address, aliases);
    // Worked out before the request because it is the result whenever no usable answer comes:
    // without a client, after a tolerated failure, and for an empty outcome.
    const Judgment adjusted = adjust(rules, message, thread, address, aliases);
    if (!self.decisions)
        co_return adjusted;
    const auto outcome = co_await self.decisions->ask(
        http, emailPrompt(message, thread, address, aliases, userName, self.about), self.questions());
    if (!outcome)
        co_return self.afterFailure(outcome.error(), adjusted, QStringLiteral("gmail:") + message.id);
    // Gets the rules before adjustment, and adjust runs once on the result. That way its limits
    // also hold for the client's scores and can use the report and bulk-mail values that came with
    // them.
    if (const std::optional<Judgment> asked = self.answeredJudgment(*outcome, rules))
        co_return adjust(*asked, message, thread, address, aliases);
    co_return adjusted;
}

QCoro::Task<std::expected<Judgment, RequestError>> Triage::sortSlack(HttpClient& http, QString text, QString sender,
                                                                     QString place, QString userName) const {
    // Copied for the same reason as in sortEmail: the hooks and the stored text are still used
    // after the wait.
    const Triage self = *this;
    const Judgment rules = slackRuleJudgment(text);
    if (!self.decisions)
        co_return rules;
    const auto outcome =
        co_await self.decisions->ask(http, slackPrompt(text, sender, place, userName, self.about), self.questions());
    // No message id is passed in, so the key is made of place, sender and text; the same text by
    // the same sender in the same place has the same key.
    if (!outcome)
        co_return self.afterFailure(outcome.error(), rules,
                                    QStringLiteral("slack:") + place + u':' + sender + u':' + text);
    // No adjust step here, since its tests work on a mail, its thread and its recipients.
    co_return self.answeredJudgment(*outcome, rules).value_or(rules);
}

QCoro::Task<std::optional<double>> Triage::userOwnsStep(HttpClient& http, GranolaNotes::FoundPromise step,
                                                        Meeting meeting, QString address, QString userName) const {
    const Triage self = *this;
    // None stands for no client, a failed request and an unusable answer alike, so callers must
    // not read it as "not the user's".
    if (!self.decisions)
        co_return std::nullopt;
    std::vector<DecisionsClient::Question> asked{stepQuestion()};
    const auto outcome = co_await self.decisions->ask(http, stepPrompt(step, meeting, address, userName, self.about),
                                                      std::move(asked));
    co_return answeredProbability(self, outcome, "user_owns_step");
}

// Takes a ready-made input and, like userOwnsStep, asks a single question and reports through
// answeredProbability.
QCoro::Task<std::optional<double>> Triage::sameTask(HttpClient& http, QString input) const {
    const Triage self = *this;
    if (!self.decisions)
        co_return std::nullopt;
    std::vector<DecisionsClient::Question> asked{sameTaskQuestion()};
    QCoro::Task<std::expected<DecisionsClient::Outcome, RequestError>> asking =
        self.decisions->ask(http, std::move(input), std::move(asked));
    const auto outcome = co_await std::move(asking);
    co_return answeredProbability(self, outcome, "same_task");
}

} // namespace brx
