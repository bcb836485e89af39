/*
 * Builds the welcome page's text, benefit rows and sizes, and opens the service's terms and
 * privacy pages. One test, whether the stored serverGmail list has entries, picks the returning
 * user's wording over the newcomer's. The flow's glass look then changes the newcomer's detail and
 * leaves out the benefit rows. The methods keep nothing between calls: they read the model and the
 * flow afresh, and either may be null. Both page openers go through one helper, which turns a page
 * name into an address on the account's server and hands it to the desktop.
 */
#include "windows/OnboardingWelcome.h"

#include "foundation/HttpClient.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "platform/LinkOpener.h"
#include "service/ServerMailboxes.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"
#include <QUrl>
#include <optional>
#include <vector>

namespace brx::windows {

QString welcomeBackDetail() {
    return QStringLiteral(
        "Brenvix already sorts your Gmail and writes your replies. On this computer it brings in the rest of your "
        "day: Slack, your meetings and coding agents, a plan each morning, and a heads-up in the app you're in.");
}

// Empty parts are skipped, so leading or doubled spaces can't produce an empty first word: "
// First Last" gives "First". An account name that is absent, empty or made only of spaces falls
// through to the stored first name, which is passed on as it is.
QString welcomeBackTitle(const std::optional<QString>& accountName, const QString& firstName) {
    if (accountName) {
        const QStringList words = accountName->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            return service::welcomeBackLine(words.first());
    }
    return service::welcomeBackLine(firstName);
}

// Both lists are function statics, built on the first call whichever is asked for, and the
// returned reference stays valid until the program ends. The two rhythm strings must be declared
// before the lists, because statics here are initialised in the order they are reached.
const std::vector<Benefit>& benefits(bool returning) {
    static const QString rhythmTitle = QStringLiteral("A rhythm for the day");
    static const QString rhythmDetail =
        QStringLiteral("A plan when your day starts, a check-in midday, and a wind-down before it ends.");
    static const std::vector<Benefit> newcomer{
        {QStringLiteral("envelope.open"), QStringLiteral("sea"), QStringLiteral("Replies, already written"),
         QStringLiteral("Email and Slack messages that need you arrive with a draft in your voice. Nothing sends "
                        "until you say so.")},
        {QStringLiteral("hourglass"), QStringLiteral("dusk"), QStringLiteral("Nudges, when nobody answers"),
         QStringLiteral("A question that sits unanswered comes back with a friendly nudge ready.")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("seaglass"), QStringLiteral("Promises kept"),
         QStringLiteral("What you said you'd do in a meeting becomes a card, and closes once it's done.")},
        {QStringLiteral("sunrise"), QStringLiteral("dusk"), rhythmTitle, rhythmDetail},
    };
    static const std::vector<Benefit> back{
        {QStringLiteral("envelope.open"), QStringLiteral("sea"), QStringLiteral("Your Gmail, already here"),
         QStringLiteral("The same list and drafts as on the web. Nothing to connect again.")},
        {QStringLiteral("number"), QStringLiteral("dusk"), QStringLiteral("Slack, meetings and coding agents"),
         QStringLiteral("What only this computer can see joins the same list.")},
        {QStringLiteral("sunrise"), QStringLiteral("seaglass"), rhythmTitle, rhythmDetail},
    };
    return returning ? back : newcomer;
}

// Without a model the user counts as a newcomer.
bool OnboardingWelcome::returning() const {
    const AppModel* m = model();
    return m && !coreState(*m).prefs().serverGmail.empty();
}

QString OnboardingWelcome::title() const {
    const AppModel* m = model();
    if (!m)
        return {};
    // The null check above has to come first, as sourcesState needs a real model. The account is
    // read apart from the Gmail list that decides returning(), so it may be absent here; the title
    // then uses the stored first name.
    if (returning()) {
        const std::optional<BrenvixAccount>& account = sourcesState(*m).brenvixAccount();
        return welcomeBackTitle(account ? account->name : std::nullopt, coreState(*m).prefs().firstName);
    }
    return QStringLiteral("Tomorrow starts calm.");
}

// The returning user is tested first and so gets the same text in either look. Unlike title(),
// this gives text without a model: the newcomer's, in its plain form when there is no flow either.
QString OnboardingWelcome::detail() const {
    if (returning())
        return welcomeBackDetail();
    if (flow() && flow()->glass())
        return QStringLiteral("Replies already written, a nudge when nobody answers, and every promise kept. A plan "
                              "as your day starts, a check-in at midday, a wind-down before it ends.");
    return QStringLiteral("Brenvix keeps one calm list of the replies you owe, the answers you're waiting on, and "
                          "what you promised in meetings. A few questions, about three minutes, and it's shaped "
                          "around your day.");
}

QVariantList OnboardingWelcome::benefitRows() const {
    QVariantList rows;
    // A missing flow gives no rows here, although detail() treats it as the plain look.
    if (!flow() || flow()->glass())
        return rows;
    for (const Benefit& b : benefits(returning()))
        rows << QVariantMap{{QStringLiteral("symbol"), b.symbol},
                            {QStringLiteral("tint"), b.tint},
                            {QStringLiteral("title"), b.title},
                            {QStringLiteral("detail"), b.detail}};
    return rows;
}

// Text sizes come from glassPixels, while the gaps are fixed numbers. The wash opacity and the ink
// share are fractions from 0 to 1, not distances.
QVariantMap OnboardingWelcome::layout() const {
    return {
        // The glass look's column over the sky.
        {QStringLiteral("glassTitleSize"), glassPixels(GlassType::hero)},
        {QStringLiteral("glassDetailSize"), glassPixels(GlassType::message)},
        {QStringLiteral("glassSpacing"), 10},
        {QStringLiteral("glassWidth"), 320},
        {QStringLiteral("glassLeft"), 40},
        {QStringLiteral("glassTop"), 30},
        // The plain look's benefit rows.
        {QStringLiteral("rowSpacing"), 14},
        {QStringLiteral("benefitGap"), 14},
        {QStringLiteral("benefitLineGap"), 2},
        {QStringLiteral("benefitCircle"), 34},
        {QStringLiteral("benefitSymbolSize"), glassPixels(GlassType::lead)},
        {QStringLiteral("benefitTitleSize"), glassPixels(GlassType::callout)},
        {QStringLiteral("benefitDetailSize"), glassPixels(GlassType::row)},
        {QStringLiteral("benefitWashOpacity"), 0.13},
        // The symbol's tint drawn this far toward the ink, so that the pale
        // tints read on their wash in either look.
        {QStringLiteral("benefitInkShare"), 0.4},
        // The agreement line.
        {QStringLiteral("agreementGap"), 3},
    };
}

// False covers three cases: no model, no address for the page, and a link that didn't open. The &&
// keeps an empty address from being dereferenced, and full encoding hands Url a string with spaces
// and non-ASCII characters percent-encoded.
bool OnboardingWelcome::openServicePage(const QString& page) const {
    const AppModel* m = model();
    if (!m)
        return false;
    const std::optional<QUrl> url = servicePage(sourcesState(*m).brenvixServer.base, page);
    return url && openLink(Url(url->toString(QUrl::FullyEncoded)));
}

bool OnboardingWelcome::openTerms() const { return openServicePage(QStringLiteral("terms")); }
bool OnboardingWelcome::openPrivacy() const { return openServicePage(QStringLiteral("privacy")); }

} // namespace brx::windows
