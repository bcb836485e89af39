/*
 * Turns the model's state into the text and rows of the first-run pages, and passes their presses
 * back to the flow or the model. setFlow() ties a page to a flow and connects the signals it
 * depends on; those run again(), which lets the page's refresh() rebuild its cached values and
 * then emits changed(). The refresh() methods use the model without a test, so they must be
 * reached while a flow is set. The press methods check for a missing flow themselves.
 */
#include "windows/SimpleOnboardingPages.h"

#include "day/DaySummary.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PersonStanding.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingPageView.h"
#include "windows/OnboardingPeople.h"
#include "windows/OnboardingWelcome.h"
#include "windows/WorkRole.h"

#include <array>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The coding agents the connect page offers, in its order.
constexpr std::array kSimpleAgents{LoopSource::claudeCode, LoopSource::codex};

SimpleGmailFacts simpleGmailFacts(const AppModel& model) {
    const GoogleFacts google = googleFacts(model, false);
    SimpleGmailFacts facts;
    for (const QString& address : coreState(model).prefs().serverGmail)
        facts.serverGmail.push_back(address);
    facts.account = google.account;
    facts.somethingConnected = !google.nothingConnected;
    facts.builtInClient = google.builtInClient;
    facts.serviceSession = google.serviceSession;
    facts.googleClient = google.client;
    return facts;
}

// The same condition as the first case of the footer's connect button, so that the row, the terms
// line and the footer speak of the same kind of sign-in.
bool firstSignInToService(const SimpleGmailFacts& facts) { return facts.builtInClient && !facts.serviceSession; }

} // namespace

SimpleGmailRow simpleGmailRow(const SimpleGmailFacts& facts) {
    SimpleGmailRow row;
    const bool serverReads = !facts.serverGmail.empty();
    // Addresses read by the server cover mail alone, so the title drops the calendar then.
    row.title = serverReads ? QStringLiteral("Gmail") : QStringLiteral("Gmail and Google Calendar");
    if (serverReads) {
        // Several addresses share one line, parted by commas, with the note on their origin once
        // at the end.
        QStringList addresses(facts.serverGmail.begin(), facts.serverGmail.end());
        row.detail = addresses.join(QStringLiteral(", ")) + QStringLiteral(" · from your Brenvix account");
    } else if (facts.account) {
        // The account is optional: an empty text means connected with no address known, while none
        // at all means not connected.
        row.detail = facts.account->isEmpty() ? QStringLiteral("Connected") : *facts.account;
    } else if (firstSignInToService(facts)) {
        row.detail = QStringLiteral("Your own Google account, not a shared one");
    }
    if (facts.account || serverReads) {
        row.trailing = SimpleGmailTrailing::connected;
    } else if (!facts.somethingConnected) {
        // With nothing connected the footer's primary button already offers Google, so the row has
        // no button of its own. Once another source such as Slack is connected, the footer turns
        // to Continue and the row takes the offer over.
        row.trailing = SimpleGmailTrailing::none;
    } else if (facts.googleClient) {
        const bool signIn = firstSignInToService(facts);
        row.trailing = SimpleGmailTrailing::signIn;
        row.buttonTitle = signIn ? QStringLiteral("Sign in") : QStringLiteral("Connect");
        row.buttonHelp = signIn ? QStringLiteral("Sign in with your own Google account, not a shared one, in your browser")
                                : QStringLiteral("Sign in with Google in your browser");
    } else {
        // No client to sign in with, so the button leads to the setup sheet.
        row.trailing = SimpleGmailTrailing::setUp;
        row.buttonTitle = QStringLiteral("Set up");
        row.buttonHelp = QStringLiteral("Walk through the one-time Gmail setup, about 10 minutes");
    }
    return row;
}

// The wording follows the step that counts as consent. Server addresses come first, because then
// the user just continues and SimpleOnboardingFlow::advance() records the agreement.
QString simpleTermsOpening(const SimpleGmailFacts& facts) {
    if (!facts.serverGmail.empty())
        return QStringLiteral("By continuing, you agree to Brenvix's");
    if (firstSignInToService(facts))
        return QStringLiteral("By signing in with Google, you agree to Brenvix's");
    return QStringLiteral("By connecting Google, you agree to Brenvix's");
}

QString simpleConnectTitle(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    // Server addresses are the sign of a returning user; without them the welcome-back title is
    // not used.
    if (prefs.serverGmail.empty())
        return QStringLiteral("Let's find what's waiting for you.");
    const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
    // The name can be missing twice over, as there may be no account or an account without a name.
    // Both arrive as none, with the first name from the settings passed beside it.
    return welcomeBackTitle(account ? account->name : std::nullopt, prefs.firstName);
}

// ---- SimpleOnboardingPageModel

SimpleOnboardingPageModel::SimpleOnboardingPageModel(QObject* parent) : QObject(parent) {}
SimpleOnboardingPageModel::~SimpleOnboardingPageModel() = default;

// Null while no flow is set; the press methods and the day page's getters depend on that.
AppModel* SimpleOnboardingPageModel::model() const { return flow_ ? &flow_->model() : nullptr; }

void SimpleOnboardingPageModel::setFlow(SimpleOnboardingFlow* flow) {
    // Setting the same flow again must not connect its signals a second time.
    if (flow == flow_)
        return;
    // The old connections go before the new flow is stored, or signals of the previous model would
    // still refresh this page.
    letGoAll(watching_);
    flow_ = flow;
    if (flow) {
        AppModel& m = flow->model();
        // The local name hides the method, hence the explicit this in the call.
        const auto again = [this] { this->again(); };
        watching_ = followPeopleSources(this, m, again);
        // Added to the list that followPeopleSources() returned, so that one letGoAll() drops the
        // whole set. The flow's changed() also brings in settings changes, which it passes on.
        watching_.insert(watching_.end(),
                         {
                             connect(flow, &SimpleOnboardingFlow::changed, this, again),
                             connect(&sourcesState(m), &SourcesState::secretsChanged, this, again),
                             connect(&sourcesState(m), &SourcesState::brenvixAccountChanged, this, again),
                             connect(&agentsState(m), &AgentsState::agentsSetUpChanged, this, again),
                             connect(&agentsState(m), &AgentsState::agentSetupNoteChanged, this, again),
                         });
    }
    // Also runs when the flow was taken away, and comes before flowChanged() so that listeners
    // find the values already rebuilt.
    again();
    emit flowChanged();
}

void SimpleOnboardingPageModel::again() {
    // Without a flow the cached values stay, but changed() still goes out, so getters that test
    // model() fall back to their defaults.
    if (flow_)
        refresh();
    emit changed();
}

// ---- SimpleOnboardingConnect

SimpleOnboardingConnect::SimpleOnboardingConnect(QObject* parent)
    : SimpleOnboardingPageModel(parent), noteView_(new AgentSetupNoteView(this)) {}

QString SimpleOnboardingConnect::gmailTrailing() const {
    switch (gmail_.trailing) {
    case SimpleGmailTrailing::connected: return QStringLiteral("connected");
    case SimpleGmailTrailing::none: return QStringLiteral("none");
    case SimpleGmailTrailing::signIn: return QStringLiteral("signIn");
    case SimpleGmailTrailing::setUp: return QStringLiteral("setUp");
    }
    return {};
}

void SimpleOnboardingConnect::refresh() {
    AppModel& m = *model();
    // Taken once, so that the row and the terms line cannot disagree within one refresh.
    const SimpleGmailFacts facts = simpleGmailFacts(m);
    title_ = simpleConnectTitle(m);
    gmail_ = simpleGmailRow(facts);
    termsOpening_ = simpleTermsOpening(facts);
    slackConnected_ = list::slackUserToken(m).has_value();
    slackEnabled_ = true;
    slackHelp_ = QStringLiteral("Walk through connecting Slack, about 5 minutes");

    agents_.clear();
    for (const LoopSource agent : kSimpleAgents) {
        const QString name = sourceDisplayName(agent);
        // "source" is the enum's text, which the view hands back to pressAgent() to be parsed
        // again.
        agents_.append(QVariantMap{
            {QStringLiteral("source"), enumText(agent)},
            {QStringLiteral("name"), name},
            {QStringLiteral("setUp"), agentsState(m).agentsSetUp().contains(agent)},
            {QStringLiteral("enabled"), true},
            {QStringLiteral("help"), QStringLiteral("Add Brenvix's hooks to ") + name +
                                         QStringLiteral("'s settings (") + agentSettingsPath(agent) +
                                         QStringLiteral("), after keeping a copy of the file")},
        });
    }
    // Emptied first, so that a note gone from the model also goes from the page.
    note_.clear();
    if (const auto& setupNote = agentsState(m).agentSetupNote()) {
        note_ = setupNote->text;
        noteView_->setNote(*setupNote);
    }
    // Read once, so that text, symbol and found mark belong to the same state.
    const ReadingLine line = inboxReadingLine(m);
    statusText_ = line.text;
    statusSymbol_ = line.symbol;
    statusFound_ = line.found;
}

void SimpleOnboardingConnect::pressGmail() {
    SimpleOnboardingFlow* f = flow();
    if (!f)
        return;
    // Goes by the row as last refreshed. The connected and none cases have no button and do
    // nothing here; the other two match the footer's own Google actions.
    if (gmail_.trailing == SimpleGmailTrailing::signIn)
        signInWithGoogle(f->model());
    else if (gmail_.trailing == SimpleGmailTrailing::setUp)
        f->setSetup(QStringLiteral("google"));
}

void SimpleOnboardingConnect::pressSlack() {
    // A connected Slack has nothing to set up, so the press is ignored.
    if (SimpleOnboardingFlow* f = flow(); f && slackEnabled_ && !slackConnected_)
        f->setSetup(QStringLiteral("slack"));
}

void SimpleOnboardingConnect::pressAgent(const QString& source) {
    SimpleOnboardingFlow* f = flow();
    if (!f)
        return;
    const std::optional<LoopSource> agent = enumFromText<LoopSource>(source);
    // The text comes from the view and could name a source this page does not offer, or an agent
    // set up since it was drawn. Nothing is written yet: this opens the question, and
    // addAgentHooks() acts on the yes.
    if (agent && std::ranges::find(kSimpleAgents, *agent) != kSimpleAgents.end() &&
        !agentsState(f->model()).agentsSetUp().contains(*agent))
        f->setConfirmingAgent(source);
}

void SimpleOnboardingConnect::openTerms() {
    // If servicePage() gives no page for this base, nothing opens.
    if (AppModel* m = model())
        if (const auto page = servicePage(sourcesState(*m).brenvixServer.base, QStringLiteral("terms")))
            openWebLink (*m)(*page);
}

void SimpleOnboardingConnect::openPrivacy() {
    if (AppModel* m = model())
        if (const auto page = servicePage(sourcesState(*m).brenvixServer.base, QStringLiteral("privacy")))
            openWebLink (*m)(*page);
}

// ---- SimpleOnboardingPeople

SimpleOnboardingPeople::SimpleOnboardingPeople(QObject* parent)
    : SimpleOnboardingPageModel(parent), chosen_(new PersonChipRows(this)), suggestions_(new PersonChipRows(this)) {}

void SimpleOnboardingPeople::refresh() {
    AppModel& m = *model();
    chosen_->followChosen(list::knownCompanies(m), coreState(m).prefs().priorityPeople);
    // Kept beside the rows because putFirst() takes an index into it; the two must be refreshed
    // together.
    suggested_ = prioritySuggestions(m);
    suggestions_->followSuggested(suggested_);
}

void SimpleOnboardingPeople::takeOut(const QString& key) {
    // No refresh is needed here: a settings change comes back through the flow's changed() to
    // again().
    if (AppModel* m = model())
        removePriorityPerson(*m, key);
}

void SimpleOnboardingPeople::putFirst(int index) {
    AppModel* m = model();
    // The negative test comes before the cast, and the size test covers an index from a list that
    // has shrunk since.
    if (!m || index < 0 || std::size_t(index) >= suggested_.size())
        return;
    // Copied on purpose: the toggle can change the settings, which may run refresh() and replace
    // suggested_ while the call is still using the person.
    const Person person = suggested_[std::size_t(index)];
    list::togglePriorityPerson(*m, person);
}

// ---- SimpleOnboardingDay

SimpleOnboardingDay::SimpleOnboardingDay(QObject* parent) : SimpleOnboardingPageModel(parent) {}

QString SimpleOnboardingDay::firstName() const {
    return model() ? coreState(*model()).prefs().firstName : QString();
}
int SimpleOnboardingDay::morningHour() const {
    // Without a flow this and morningMinute() together give 8:45.
    return model() ? int(coreState(*model()).prefs().morningHour) : 8;
}
int SimpleOnboardingDay::morningMinute() const {
    return model() ? int(coreState(*model()).prefs().morningMinute) : 45;
}

void SimpleOnboardingDay::refresh() {
    // What daySummary() reads is tracked, and a change of it asks for follow(). Each refresh
    // replaces the tracking before it.
    tracking_ = withTracking([&] { message_ = day::daySummary(*model()); }, [this] { followSoon_.ask(); });
}

void SimpleOnboardingDay::follow() {
    // The flow may have been taken away between the request and this call.
    if (!model())
        return;
    const QString was = message_;
    refresh();
    // Tells the views only when the text differs; again() would emit regardless.
    if (message_ != was)
        emit changed();
}

// The flow keeps every change of the settings while its window shows.
void SimpleOnboardingDay::setFirstName(const QString& name) {
    // The test for an equal name ends the round trip when a field shows the stored name and writes
    // it back.
    if (AppModel* m = model(); m && coreState(*m).prefs().firstName != name)
        coreState(*m).mutatePrefs([&](Preferences& p) { p.firstName = name; });
}

void SimpleOnboardingDay::pickTime(int hour, int minute) {
    AppModel* m = model();
    // An impossible time is dropped whole and not clamped: 23:59 passes, 24:00 does not.
    if (!m || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    const Preferences& p = coreState(*m).prefs();
    if (p.morningHour != hour || p.morningMinute != minute)
        coreState(*m).mutatePrefs([&](Preferences& q) {
            q.morningHour = hour;
            q.morningMinute = minute;
        });
}

} // namespace brx::windows
