/*
 * Builds the morning summary and sends it over the one channel the user chose, Slack or e-mail.
 * The sender takes the first cards of the needs-you list, checks that this computer is the one to
 * send, turns the cards into text and hands that to the Slack or the e-mail half. The halves log
 * failures and report a result that is false only when the summary did not go out, so an unclear
 * outcome is not followed by a second message. A Slack post leaves its thread in the day state for
 * the plan, and an e-mail leaves markers in the sources state for the mail readers. The model may
 * go away during a wait, so the code that writes to it afterwards goes through a ModelPointer
 * tested first.
 */
#include "day/MorningSummary.h"

#include "day/DayNotes.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/TextCharacters.h"
#include "google/GmailClient.h"
#include "google/GoogleAccounts.h"
#include "google/MIME.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/records/SlackPlanPost.h"
#include "service/CrossMacSync.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"
#include "ui/GistLine.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

namespace brx {

Q_LOGGING_CATEGORY(lcMorningSummary, "brenvix.day.summary")

namespace {

constexpr qsizetype kLongestGist = 120; // user-perceived characters shown whole
// A rate-limited send goes once more, never a third time.
constexpr int kMostSummarySends = 2;

const QString kSlackFailure = QStringLiteral("Brenvix: couldn't send the morning summary to Slack: ");
const QString kEmailFailure = QStringLiteral("Brenvix: couldn't email the morning summary: ");

QString summaryRestLine(qsizetype rest) {
    return QStringLiteral("\u2026and ") + QString::number(rest) + QStringLiteral(" more in Brenvix.");
}

// A go-ahead that lets a send out once, and once more after a rate limit.
std::function<bool()> summarySendBudget() {
    // The count sits behind a shared pointer because a std::function may be copied, and the copies
    // must draw on the same budget. Calls one and two give true, the third and later ones false.
    // Each send needs a budget of its own, so a fresh one is made per call.
    auto sends = std::make_shared<int>(0);
    return [sends] { return ++*sends <= kMostSummarySends; };
}

void percentEncodeInto(QString& out, char32_t code) {
    // Encoding goes byte by byte over the UTF-8 form, so one character can give several groups:
    // U+2026 is E2 80 A6 and becomes "%E2%80%A6". The cast to uchar keeps bytes above 0x7F from
    // being read as negative where char is signed, and the padding keeps a byte such as 0x0A at
    // two digits.
    const QByteArray utf8 = QString::fromUcs4(&code, 1).toUtf8();
    for (const char byte : utf8)
        out += u'%' + QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0');
}

// The id with everything but letters, marks, digits and "-._~"
// percent-encoded; empty when it holds a lone surrogate.
QString cardIdEncoded(QStringView id) {
    QString out;
    for (qsizetype i = 0; i < id.size(); ++i) {
        char32_t code = id[i].unicode();
        // A surrogate pair is joined into one code point and the index moves past its second half,
        // since the letter test and the UTF-8 form both need the whole character. A half without
        // its partner has no UTF-8 form, so the entire id is given up rather than a part of it.
        if (QChar::isHighSurrogate(code) && i + 1 < id.size() && id[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(id[i], id[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(code)) {
            return {};
        }
        // The test goes by Unicode class, not by ASCII range: "é" stays as it is, while a space
        // becomes "%20" and "#" becomes "%23".
        const bool kept = QChar::isLetterOrNumber(code) || QChar::isMark(code) || code == u'-' || code == u'.' ||
                          code == u'_' || code == u'~';
        if (kept)
            out += QString::fromUcs4(&code, 1);
        else
            percentEncodeInto(out, code);
    }
    return out;
}

} // namespace

day::MorningSummaryCards day::morningSummaryItems(AppModel& model) {
    return slack::slackPlanCards(needsYou(model), kMorningSummaryCards);
}

QString day::slackWroteLine(const Loop& card, const QString& name) {
    if (card.slack && card.slack->place.startsWith(u'#'))
        return name + QStringLiteral(" wrote in ") + card.slack->place;
    return name + QStringLiteral(" wrote to you on Slack");
}

QString day::morningSummaryLine(const Loop& card) {
    if (card.gist) {
        const QString own = card.gist->trimmed();
        // A gist of nothing but spaces counts as none and falls through to the wording below.
        if (!own.isEmpty())
            return own;
    }
    using K = Loop::Kind;
    if (card.source == Loop::Source::slack &&
        (card.kind == K::reply || card.kind == K::followUp || card.kind == K::review)) {
        // The address is left empty on purpose of the lookup, so the name can come only from the
        // counterpart's text; if that yields no first name, the counterpart is used whole.
        QString name = firstName(card.counterpart, QString());
        if (name.isEmpty())
            name = card.counterpart;
        if (card.kind == K::followUp)
            return name + QStringLiteral(" hasn\u2019t answered you on Slack");
        return slackWroteLine(card, name);
    }
    const QString text = gist::gistText(card);
    // Length is counted in user-perceived characters, so a cut doesn't split a combined one. Text
    // of 120 characters stays whole; at 121 it becomes the first 119 plus the ellipsis, again 120
    // in all.
    if (characterCount(text) > kLongestGist)
        return firstCharacters(text, kLongestGist - 1) + QChar(0x2026);
    return text;
}

QString day::thingsForToday(qsizetype shown) {
    static const char* const words[] = {"One thing", "Two things", "Three things", "Four things", "Five things"};
    // The range test also guards the array index: 1 to 5 map to entries 0 to 4, and anything else,
    // zero included, is written in digits.
    const QString count = shown >= 1 && shown <= 5 ? QLatin1String(words[shown - 1])
                                                   : QString::number(shown) + QStringLiteral(" things");
    return count + QStringLiteral(" for today");
}

QString day::cardOpenLink(const QString& id, const QUrl& base) {
    QUrl page = appendingPathSegments(base, {QStringLiteral("open")}).value_or(base);
    // A fragment already on the base is dropped, or the link would carry two "#" parts. The card's
    // fragment is then joined on as plain text, so the id keeps exactly the encoding cardIdEncoded
    // gave it.
    page.setFragment(QString());
    return page.toString(QUrl::FullyEncoded) + QStringLiteral("#card=") + cardIdEncoded(id);
}

QString day::morningSummarySlackText(const MorningSummaryCards& cards, const QUrl& base) {
    QStringList lines{QStringLiteral("*Good morning. ") + thingsForToday(qsizetype(cards.listed.size())) +
                      QStringLiteral(":*")};
    for (qsizetype n = 0; n < qsizetype(cards.listed.size()); ++n) {
        const Loop& card = cards.listed[size_t(n)];
        // Only the card's own line is escaped. The angle brackets and the bar around the link are
        // Slack markup and must reach Slack as they are.
        lines.append(QString::number(n + 1) + QStringLiteral(". ") + slack::slackEscaped(morningSummaryLine(card)) +
                     QStringLiteral(" <") + cardOpenLink(card.id, base) + QStringLiteral("|Open>"));
    }
    if (cards.more > 0)
        lines.append(summaryRestLine(cards.more));
    lines.append(slack::kSlackSignature);
    return lines.join(u'\n');
}

day::MorningSummaryEmail day::morningSummaryEmail(const MorningSummaryCards& cards, const QUrl& base,
                                                  bool simpleLook) {
    const QString phrase = thingsForToday(qsizetype(cards.listed.size()));
    QStringList lines{QStringLiteral("Good morning. ") + phrase + u':', QString()};
    for (qsizetype n = 0; n < qsizetype(cards.listed.size()); ++n) {
        const Loop& card = cards.listed[size_t(n)];
        // Each card takes three lines: its numbered text, its link indented by three spaces, and a
        // blank line that parts it from what follows.
        lines.append(QString::number(n + 1) + QStringLiteral(". ") + morningSummaryLine(card));
        lines.append(QStringLiteral("   ") + cardOpenLink(card.id, base));
        lines.append(QString());
    }
    if (cards.more > 0) {
        lines.append(summaryRestLine(cards.more));
        lines.append(QString());
    }
    lines.append(QStringLiteral("Each link opens it in Brenvix, ready to go."));
    lines.append(QString());
    const QString place = simpleLook ? QStringLiteral("Settings \u2192 General \u2192 Your day")
                                     : QStringLiteral("Settings \u2192 Accounts \u2192 Your phone");
    lines.append(QStringLiteral("Sent by Brenvix, to you only. Turn it off in ") + place + u'.');
    return {phrase, lines.join(u'\n')};
}

bool day::mayPostMorningSummary(const AppModel& model, const QString& leaseKey) {
    if (service::mayReadSource(model, leaseKey))
        return true;
    // Reading the source was refused, so the one way left is a lease held on the server side and
    // not yet expired; then the right to read "holds" decides. With no lease under the key, a
    // lease held otherwise, or one that expires at or before now, the answer is false.
    const auto& leases = syncState(model).sourceLeases();
    const auto it = leases.find(leaseKey);
    if (it != leases.end() && it->second.server && it->second.expiresAt > coreState(model).exactNow)
        return service::mayReadSource(model, QStringLiteral("holds"));
    return false;
}

QCoro::Task<bool> day::postMorningSummary(AppModel& model, QString text, QString channel, QString token,
                                          TextList ids) {
    // Text, channel, token and ids are taken by value because the coroutine outlives the call that
    // started it. The model is a reference, so it is watched through this pointer and touched
    // after the wait only if still there.
    const ModelPointer self(&model);
    auto posted = co_await SlackClient::of(model, std::move(token))
                      .postMessage(std::move(text), channel, std::nullopt, /*unfurl=*/false, /*broadcast=*/false,
                                   summarySendBudget());
    if (!posted) {
        if (!errorMeansNotSent(posted.error())) {
            // It may be in the conversation already: a second message or the
            // plan after it would say the same twice.
            qCWarning(lcMorningSummary).noquote()
                << QStringLiteral("Brenvix: the morning summary may have reached Slack: ") + describe(posted.error());
            co_return true;
        }
        qCWarning(lcMorningSummary).noquote() << kSlackFailure + describe(posted.error());
        co_return false;
    }
    // Slack took it without saying which message it made: it is in the
    // conversation all the same, though no plan can follow its thread.
    if (!*posted)
        co_return true;
    // The ids are those of the cards in the message, in its order, and replace whatever plan was
    // kept before. If the model has gone, the post still counts as sent.
    if (self) dayState(*self).slackPlan = SlackPlanPost{std::move(channel), **posted, std::move(ids)};
    co_return true;
}

QCoro::Task<bool> day::emailMorningSummary(AppModel& model, QString subject, QString body, GoogleAccount account) {
    const QString address = account.email.value_or(QString());
    // The message id is made up front because the built message and the confirmed send must both
    // be given the same one.
    const QString messageID = MIME::messageID(address);
    // The address is both sender and sole recipient. A message that can't be built is never handed
    // to Gmail, so false is certain here.
    const MIME::Checked<QString> raw = MIME::newMessage(address, {address}, subject, messageID, body);
    if (!raw) {
        qCWarning(lcMorningSummary).noquote() << kEmailFailure + raw.error().description();
        co_return false;
    }
    const ModelPointer self(&model);
    const GmailClient gmail(account.auth, envOf(model).endpoints.gmail);
    auto sent = co_await gmail.sendConfirmed(*raw, std::nullopt, messageID, summarySendBudget());
    if (!sent) {
        // The unconfirmed case has to be dealt with first: the std::get below throws if the error
        // holds anything but a RequestError.
        if (std::holds_alternative<GmailClient::SendUnconfirmed>(sent.error())) {
            qCWarning(lcMorningSummary).noquote()
                << QStringLiteral("Brenvix: the morning summary may have been emailed: ") +
                       GmailClient::SendUnconfirmed::description();
            co_return true;
        }
        const RequestError& error = std::get<RequestError>(sent.error());
        if (!errorMeansNotSent(error)) {
            qCWarning(lcMorningSummary).noquote()
                << QStringLiteral("Brenvix: the morning summary may have been emailed: ") + describe(error);
            co_return true;
        }
        qCWarning(lcMorningSummary).noquote() << kEmailFailure + describe(error);
        co_return false;
    }
    // The sent-mail readers skip the message by these markers.
    if (self && google::hasGoogleAccount(*self, address)) {
        // The account is looked up again after the wait, so one disconnected in the meantime gets
        // no markers.
        sourcesState(*self).processedIDs.insert(QStringLiteral("wrote:") + *sent);
        sourcesState(*self).processedIDs.insert(QStringLiteral("sent:") + *sent);
    }
    co_return true;
}

// True means there is nothing left to do: the summary went, may have gone, or is another
// computer's to send. False covers the summary being off, demo mode, no cards, no usable account
// or token, and a send that surely failed.
QCoro::Task<bool> day::sendMorningSummary(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    const MorningSummaryChannel choice = prefs.morningSummary();
    if (choice == MorningSummaryChannel::off || prefs.demoMode)
        co_return false;
    const MorningSummaryCards items = morningSummaryItems(model);
    if (items.listed.empty())
        co_return false;
    const bool simpleLook = prefs.simpleWindow && !prefs.classicLook;
    TextList ids;
    for (const Loop& card : items.listed)
        ids.push_back(card.id);

    if (choice == MorningSummaryChannel::slack) {
        const std::optional<QString> token = list::slackUserToken(model);
        const std::optional<SlackIdentity> identity = sourcesState(model).slackIdentity;
        if (!token || token->isEmpty() || !identity)
            co_return false;
        // The lease is checked before the conversation is opened, so a computer that isn't the
        // sender makes no Slack call at all.
        if (!mayPostMorningSummary(model, QStringLiteral("slack:") + identity->teamId))
            co_return true; // the computer that holds the lease sends it
        const ModelPointer self(&model);
        auto channel = co_await slack::openOwnSlackDM(model, *token, identity->userId);
        if (!channel) {
            qCWarning(lcMorningSummary).noquote() << kSlackFailure + describe(channel.error());
            co_return false;
        }
        if (!self || !*channel)
            co_return false;
        // The rest is counted over the list as it is now.
        const MorningSummaryCards current = morningSummaryItems(*self);
        // The listed cards stay those chosen before the wait, so the text and the ids agree; only
        // the remainder is fresh. With 3 listed and a list that now gives 3 and 4 more, the rest
        // is 3 + 4 - 3 = 4. If the list has shrunk to 2 cards it is -1, and the text leaves the
        // line out because it asks for more than zero.
        const MorningSummaryCards cards{
            items.listed, qsizetype(current.listed.size()) + current.more - qsizetype(items.listed.size())};
        const QString text =
            morningSummarySlackText(cards, QUrl(sourcesState(*self).brenvixServer.base.text));
        co_return co_await postMorningSummary(*self, text, **channel, *token, std::move(ids));
    }

    const GoogleAccount* account = nullptr;
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email && !a.email->isEmpty()) {
            // The first account with an address is used. The pointer is needed only up to the call
            // below, which copies the account, so the e-mail half doesn't lean on the model's list
            // while it waits.
            account = &a;
            break;
        }
    if (!account)
        co_return false;
    // The address is lower-cased because the lease key is looked up by exact text.
    if (!mayPostMorningSummary(model, QStringLiteral("google:") + account->email->toLower()))
        co_return true; // the computer that holds the lease sends it
    const MorningSummaryEmail mail =
        morningSummaryEmail(items, QUrl(sourcesState(model).brenvixServer.base.text), simpleLook);
    co_return co_await emailMorningSummary(model, mail.subject, mail.body, *account);
}

} // namespace brx
