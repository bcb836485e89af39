/*
 * Backs the first run's connect page: which places it offers, how each row reads, and what a press
 * starts. The free functions turn the picked keys and a GoogleFacts snapshot into a layout, a
 * wording or a button choice, and the row and page classes feed them the model's present state.
 * ConnectPage makes its rows anew for each flow it is given, then answers the flow's and the
 * model's change signals with one refresh of rows, their placing, the reading line and GitHub's
 * sheet. A press either starts a browser sign-in or records on the flow which setup sheet or agent
 * confirmation is wanted.
 */
#include "windows/OnboardingConnect.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Enum.h"
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "meetings/GranolaConnect.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "trackers/GitHubConnect.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPageView.h"
#include "windows/OnboardingWelcome.h"
#include "windows/PageActions.h"

#include <array>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The key of the Google place. It is also the one connectPlaces falls back on when nothing known
// was picked.
const QString kConnectEmail = QStringLiteral("email");

// The two coding agents the agents row offers, in its order.
constexpr std::array kConnectAgents{LoopSource::claudeCode, LoopSource::codex};

// One place's fixed face.
struct ConnectPlaceFace {
    const char* key;
    const char* symbol;
    const char* title;
};
// The first entry doubles as the fallback face, so it has to stay a sensible default. The size is
// written out: a ninth entry won't compile until it is raised, and a size larger than the list
// would leave null pointers at the end.
constexpr std::array<ConnectPlaceFace, 8> kConnectFaces{{
    {"email", "envelope", "Gmail and Google Calendar"},
    {"slack", "number", "Slack"},
    {"meetings", "waveform", "Granola"},
    {"github", "arrow.triangle.pull", "GitHub"},
    {"linear", "checklist", "Linear"},
    {"agents", "terminal", "Coding agents"},
    // The server-Gmail layout's own rows.
    {"serverGmail", "envelope", "Gmail"},
    {"headsUp", "bell", "Heads-up"},
}};

// Hands out a reference into the constant table, so it stays valid for the whole run. A key the
// table lacks gets the Gmail face instead of an error.
const ConnectPlaceFace& connectFaceOf(const QString& key) {
    for (const ConnectPlaceFace& f : kConnectFaces)
        if (key == QLatin1String(f.key))
            return f;
    return kConnectFaces.front();
}

// Opens the setup sheet of one of the page's connect controls.
void openSetup(OnboardingFlow& flow, ConnectControl control) { flow.setSetup(enumText(setupSheetFor(control))); }

// Keeps the settings after a change the page made; one place, so the
// coalesced save can take its place.
void connectSavePrefs(AppModel& model) { saveSettingsSoon(model); }

} // namespace

// This order is the page's order, whatever order the places were picked in. The two rows of the
// server-Gmail layout are left out because they can't be picked; ConnectPage::setFlow makes them
// separately.
const QStringList& placeKeys() {
    static const QStringList keys{kConnectEmail,
                                  QStringLiteral("slack"),
                                  QStringLiteral("meetings"),
                                  QStringLiteral("github"),
                                  QStringLiteral("linear"),
                                  QStringLiteral("agents")};
    return keys;
}

// Splits the known places into those shown first and the others. Picking "linear" then "slack"
// gives slack, linear first, and email, meetings, github, agents as the rest. Picked keys that
// aren't in placeKeys() are dropped.
ConnectPlaces connectPlaces(const QStringList& picked) {
    ConnectPlaces places;
    for (const QString& key : placeKeys())
        if (picked.contains(key))
            places.first.append(key);
    // Keeps `first` from ever being empty, which callers rely on when they take its front()
    // unchecked.
    if (places.first.isEmpty())
        places.first.append(kConnectEmail);
    // Runs after the fallback above, so email put there by default isn't listed a second time in
    // the rest.
    for (const QString& key : placeKeys())
        if (!places.first.contains(key))
            places.rest.append(key);
    return places;
}

// Gmail read by the service wins over the quick first run when both hold.
ConnectLayout connectLayout(bool serviceReadsGmail, bool quickFirstRun) {
    if (serviceReadsGmail)
        return ConnectLayout::serverGmail;
    return quickFirstRun ? ConnectLayout::quick : ConnectLayout::places;
}

// Takes one snapshot of the model, so that the wording and button rules below are plain functions
// of it and agree with each other within a refresh.
GoogleFacts googleFacts(const AppModel& model, bool glass) {
    GoogleFacts facts;
    facts.glass = glass;
    facts.nothingConnected = list::connectedSourceNames(model).empty();
    facts.client = google::googleOAuthClient(model).has_value();
    facts.builtInClient = sourcesState(model).brenvixClient.has_value();
    facts.serviceSession = hasSecret(model, QString(Keychain::brenvixSession));
    // Only the first account is named. The optional is set even when that account's email is
    // empty, so "connected" is tested by its presence and not by its text.
    if (const auto& accounts = sourcesState(model).googleAccounts(); !accounts.empty())
        facts.account = accounts.front().email;
    return facts;
}

// True when the built-in client is there but no service session is kept yet, the case in which the
// Google sign-in also signs in to the service.
bool firstServiceSignIn(const GoogleFacts& facts) { return facts.builtInClient && !facts.serviceSession; }

// Email leads placeKeys(), so it is at the front whenever it was picked or nothing known was:
// {"slack", "email"} passes, {"slack"} alone doesn't. Without a client only the plain look passes,
// and startGoogleSignIn then opens the setup sheet instead of the browser.
bool signsInWithGoogle(const GoogleFacts& facts, const QStringList& picked) {
    return facts.nothingConnected && connectPlaces(picked).first.front() == kConnectEmail &&
           (facts.client || !facts.glass);
}

bool signsInWithGoogle(const OnboardingFlow& flow) {
    return signsInWithGoogle(googleFacts(flow.model(), flow.glass()), flow.picked());
}

void startGoogleSignIn(OnboardingFlow& flow) {
    AppModel& model = flow.model();
    // With no OAuth client there is nothing to sign in with, so the setup sheet comes first. The
    // data-sharing consent isn't recorded on this path, only in signInWithGoogle.
    if (!google::googleOAuthClient(model)) {
        openSetup(flow, ConnectControl::connectButton);
        return;
    }
    signInWithGoogle(model);
}

// Records the consent before the sign-in starts, as connectGranola does for its own service.
void signInWithGoogle(AppModel& model) {
    data::agreeToDataSharing(model);
    // A new attempt's listener closes the one still waiting in the browser
    // (service/LoopbackSignIn), so a late answer to the first is refused.
    handOff(google::connectGoogle(model, std::nullopt, true), "Google sign-in");
}

// The order of the tests is the rule: a connected account beats everything, and the first service
// sign-in beats the look's own sentence. An account with an empty address reads "Connected", so
// the row isn't left blank.
QString gmailRowDetail(const GoogleFacts& facts) {
    if (facts.account)
        return facts.account->isEmpty() ? QStringLiteral("Connected") : *facts.account;
    if (firstServiceSignIn(facts))
        return QStringLiteral("Your own Google account, not a shared one. It's how you sign in to Brenvix");
    if (facts.glass)
        return QStringLiteral("Replies, meetings and promises, in one list");
    if (facts.client)
        return QStringLiteral("Opens your browser to sign in");
    return QStringLiteral("A one-time setup, about 10 minutes");
}

// With an account the row is connected. It has no button while the page's main action already
// signs in, nor in the glass look without a client, where the other-ways link leads to the setup.
// In the plain look with `signsIn` false, a client gives "sign in" and none gives "set up".
GmailTrailing gmailRowTrailing(const GoogleFacts& facts, bool signsIn) {
    if (facts.account)
        return GmailTrailing::connected;
    if (signsIn || (facts.glass && !facts.client))
        return GmailTrailing::none;
    return facts.client ? GmailTrailing::signIn : GmailTrailing::setUp;
}

bool offersOtherWaysToConnect(const GoogleFacts& facts) { return facts.glass && !facts.account; }

QString gmailSetupHelp() { return QStringLiteral("Walk through the one-time Gmail setup, about 10 minutes (Return)"); }

QString agreementOpening(bool signingIn) {
    return signingIn ? QStringLiteral("By signing in, you agree to Brenvix's")
                     : QStringLiteral("By connecting, you agree to Brenvix's");
}

// Leaves out the demo cards, so the page doesn't count samples as things found in the user's own
// inbox.
std::vector<Loop> realNeedsYou(AppModel& model) {
    std::vector<Loop> real;
    for (const Loop& loop : needsYou(model))
        if (!loop.isDemo)
            real.push_back(loop);
    return real;
}

// Progress outranks finished cards. A total of 0 reads "Reading your inbox…" without numbers, and
// 3 done of 40 reads "Reading your inbox: 3 of 40". The last value is true only for the line about
// found cards; no account or no real card gives an empty line.
ReadingLine inboxReadingLine(const std::optional<ReadingProgress>& progress, bool accounts, std::size_t realCards) {
    if (progress) {
        const QString symbol = QStringLiteral("tray.and.arrow.down");
        if (progress->total < 1)
            return {QStringLiteral("Reading your inbox…"), symbol, false};
        return {QStringLiteral("Reading your inbox: %1 of %2").arg(progress->done).arg(progress->total), symbol,
                false};
    }
    if (accounts && realCards > 0) {
        const QString text = realCards == 1 ? QStringLiteral("1 thing needs you already.")
                                            : QStringLiteral("%1 things need you already.").arg(realCards);
        return {text, QStringLiteral("sparkles"), true};
    }
    return {};
}

// Passing 0 for the count is harmless: with progress, or without accounts, the function above
// never looks at it.
ReadingLine inboxReadingLine(AppModel& model) {
    const std::optional<ReadingProgress>& progress = listState(model).readingProgress();
    const bool accounts = !sourcesState(model).googleAccounts().empty();
    // The cards are looked at only when the line could show them.
    return inboxReadingLine(progress, accounts, progress || !accounts ? 0 : realNeedsYou(model).size());
}

// Stays silent during an attempt and once any account is connected, so an earlier failure doesn't
// show beside a new sign-in or a working account.
std::optional<QString> googleSignInProblem(const AppModel& model) {
    if (sourcesState(model).signingInToGoogle() || !sourcesState(model).googleAccounts().empty())
        return std::nullopt;
    const auto& health = listState(model).health();
    const auto it = health.find(ErrorSource{ErrorSource::Kind::googleSignIn, {}});
    // A failure that carries no reason gives no message, and so no offer to try again either.
    if (it == health.end() || !it->second.isFailing() || !it->second.reason)
        return std::nullopt;
    return *it->second.reason;
}

// Used in the help of the agents row. Every agent but codex gets the Claude path, so another entry
// in kConnectAgents needs its own case here.
QString agentSettingsPath(LoopSource agent) {
    return agent == LoopSource::codex ? QStringLiteral("~/.codex/hooks.json")
                                      : QStringLiteral("~/.claude/settings.json");
}

// Records the consent, then signs in to the meeting-notes service in the
// browser.
void connectGranola(OnboardingFlow& flow) {
    data::agreeToDataSharing(flow.model());
    handOff(meetings::connectMeetingNotes(flow.model()), "meeting-notes sign-in");
}

// ---- ConnectRowView

ConnectRowView::ConnectRowView(OnboardingFlow& flow, QString key, QObject* parent)
    : QObject(parent), flow_(flow), key_(std::move(key)), noteView_(new AgentSetupNoteView(this)) {
    // Fills the cached values at once, so the row is complete before the page places it in a list.
    refresh();
}

QString ConnectRowView::symbol() const { return QString::fromLatin1(connectFaceOf(key_).symbol); }
QString ConnectRowView::title() const { return QString::fromLatin1(connectFaceOf(key_).title); }

// Read from the preferences on each call and not cached like the row's other values, which is why
// refresh() treats the heads-up row specially.
bool ConnectRowView::switchOn() const {
    return coreState(flow_.model()).prefs().showWhereYouAre;
}

// Works out the whole row in locals, compares them with the cached values, and signals only when
// something differs. The page calls this on every model change, so most of the cost to the view is
// saved by that comparison.
void ConnectRowView::refresh() {
    AppModel& model = flow_.model();
    QString detail;
    // The defaults describe an ordinary enabled button; each branch below changes only what
    // differs for its place.
    QString trailing = QStringLiteral("button");
    QString title;
    QString help;
    bool primary = false;
    bool enabled = true;
    bool otherWays = false;
    QVariantList agents;
    QString note;
    bool noteSucceeded = false;

    // A place that is connected shows the Connected label; else the one
    // button that connects it.
    const auto place = [&](bool connected, const char* text, const char* button, const char* buttonHelp) {
        detail = QString::fromUtf8(text);
        // A connected place keeps its title and help empty, since it has no button left to
        // describe.
        if (connected) {
            trailing = QStringLiteral("connected");
            return;
        }
        title = QString::fromUtf8(button);
        help = QString::fromUtf8(buttonHelp);
    };
    if (key_ == kConnectEmail) {
        const GoogleFacts facts = googleFacts(model, flow_.glass());
        detail = gmailRowDetail(facts);
        otherWays = offersOtherWaysToConnect(facts);
        switch (gmailRowTrailing(facts, signsInWithGoogle(facts, flow_.picked()))) {
        case GmailTrailing::connected:
            trailing = QStringLiteral("connected");
            break;
        case GmailTrailing::none:
            trailing = QStringLiteral("none");
            break;
        case GmailTrailing::signIn: {
            const bool signingIn = firstServiceSignIn(facts);
            // More than a look: press() reads this flag to choose between starting the sign-in and
            // opening the setup sheet.
            primary = true;
            title = signingIn ? QStringLiteral("Sign in") : QStringLiteral("Connect");
            help = signingIn ? QStringLiteral("Sign in with your own Google account, not a shared one, in your browser")
                             : QStringLiteral("Sign in with Google in your browser");
            break;
        }
        case GmailTrailing::setUp:
            title = QStringLiteral("Set up");
            help = QStringLiteral("Walk through the one-time Gmail setup, about 10 minutes");
            break;
        }
    } else if (key_ == u"slack") {
        place(list::slackUserToken(model).has_value(), "Direct messages and mentions", "Set up",
              "Walk through connecting Slack, about 5 minutes");
    } else if (key_ == u"meetings") {
        place(dayState(model).granolaConnected(), "Meeting notes, and what you promised in them", "Connect",
              "Sign in to Granola in your browser");
    } else if (key_ == u"github") {
        place(hasSecret(model, QString(Keychain::githubToken)), "Reviews waiting on you, and yours on others",
              "Connect", "Sign in with GitHub, about a minute");
        // Disables the button only while there is one. A row that already shows Connected keeps
        // its state, even when a new sign-in isn't available.
        if (const std::optional<QString> off = trackers::gitHubSignInUnavailable(model); off && trailing == u"button") {
            enabled = false;
            help = *off;
        }
    } else if (key_ == u"linear") {
        place(hasSecret(model, QString(Keychain::linearApiKey)), "Mentions and issues assigned to you",
              "Set up", "Connect Linear with an API key, about a minute");
    } else if (key_ == u"agents") {
        detail = QStringLiteral("Their questions and approvals come to you, wherever you are");
        trailing = QStringLiteral("agents");
        // The list is rebuilt on each refresh but compared by value below, so an unchanged list
        // sends no signal.
        for (const LoopSource agent : kConnectAgents) {
            const QString name = sourceDisplayName(agent);
            agents.append(QVariantMap{
                {QStringLiteral("source"), enumText(agent)},
                {QStringLiteral("name"), name},
                {QStringLiteral("setUp"), agentsState(model).agentsSetUp().contains(agent)},
                {QStringLiteral("enabled"), true},
                {QStringLiteral("help"), QStringLiteral("Add Brenvix's hooks to ") + name +
                                             QStringLiteral("'s settings (") + agentSettingsPath(agent) +
                                             QStringLiteral("), after keeping a copy of the file")},
            });
        }
        if (const auto& setupNote = agentsState(model).agentSetupNote()) {
            note = setupNote->text;
            noteSucceeded = setupNote->succeeded;
            noteView_->setNote(*setupNote);
        }
    } else if (key_ == u"serverGmail") {
        QStringList addresses;
        for (const QString& address : coreState(model).prefs().serverGmail)
            addresses.append(address);
        // Two addresses read "first, second · from your Brenvix account". The page shows this row
        // only in the server-Gmail layout, which needs at least one address.
        detail = addresses.join(QStringLiteral(", ")) + QStringLiteral(" · from your Brenvix account");
        trailing = QStringLiteral("connected");
    } else if (key_ == u"headsUp") {
        detail = QStringLiteral("When you open Gmail, Slack or Linear, what you need to know there");
        trailing = QStringLiteral("switch");
    }

    // Has to be worked out before the assignments below, which overwrite the values it compares
    // with.
    const bool same = detail == detail_ && trailing == trailing_ && title == buttonTitle_ && help == buttonHelp_ &&
                      primary == buttonPrimary_ && enabled == buttonEnabled_ && otherWays == otherWays_ &&
                      agents == agents_ && note == note_ && noteSucceeded == noteSucceeded_;
    detail_ = detail;
    trailing_ = trailing;
    buttonTitle_ = title;
    buttonHelp_ = help;
    buttonPrimary_ = primary;
    buttonEnabled_ = enabled;
    otherWays_ = otherWays;
    agents_ = agents;
    note_ = note;
    noteSucceeded_ = noteSucceeded;
    // The switch's state isn't among the compared values, so the heads-up row signals each time;
    // otherwise a preference changed elsewhere wouldn't reach it.
    if (!same || key_ == u"headsUp")
        emit changed();
}

// Goes by the cached state, so a press does what the row last showed. Connected, switch and agents
// rows stop here, and so does a disabled button.
void ConnectRowView::press() {
    if (trailing_ != u"button" || !buttonEnabled_)
        return;
    if (key_ == kConnectEmail) {
        // The flag tells the two buttons apart: "Sign in" or "Connect" goes to the browser, "Set
        // up" opens the guide.
        if (buttonPrimary_)
            startGoogleSignIn(flow_);
        else
            openSetup(flow_, ConnectControl::googleRow);
    } else if (key_ == u"meetings") {
        connectGranola(flow_);
    } else if (key_ == u"slack") {
        openSetup(flow_, ConnectControl::slackRow);
    } else if (key_ == u"github") {
        openSetup(flow_, ConnectControl::githubRow);
    } else if (key_ == u"linear") {
        openSetup(flow_, ConnectControl::linearRow);
    }
}

void ConnectRowView::pressOtherWays() {
    if (otherWays_)
        openSetup(flow_, ConnectControl::googleRow);
}

// The text comes from the caller, so it must name one of the agents this row offers; anything else
// is ignored. It only asks the flow to confirm, and no settings file is touched here.
void ConnectRowView::pressAgent(const QString& source) {
    const std::optional<LoopSource> agent = enumFromText<LoopSource>(source);
    if (agent && std::ranges::find(kConnectAgents, *agent) != kConnectAgents.end())
        flow_.setConfirmingAgent(source);
}

void ConnectRowView::setSwitch(bool on) {
    AppModel& model = flow_.model();
    // Saves only a real change; setting the switch to the value it already has writes nothing.
    if (coreState(model).prefs().showWhereYouAre != on) {
        coreState(model).mutatePrefs([on](Preferences& p) { p.showWhereYouAre = on; });
        connectSavePrefs(model);
    }
    emit changed(); // a refused change springs back
}

// ---- ConnectPage

ConnectPage::ConnectPage(QObject* parent) : QObject(parent) {
    // When the sheet or its guide is swapped, setupText() changes without any signal from the flow
    // or the model, so the page has to announce it itself.
    gitHubSheets_.onReplaced([this] { emit changed(); });
}

ConnectPage::~ConnectPage() = default;

// Accepts null, which leaves the page without rows. Giving it the flow it already has does
// nothing, so its rows and connections survive.
void ConnectPage::setFlow(OnboardingFlow* flow) {
    if (flow == flow_)
        return;
    letGoAll(watching_);
    // The rows hold a reference to the old flow and can't be carried over to the next one.
    // qDeleteAll frees them but leaves their pointers in the list, hence the clear.
    qDeleteAll(rows_);
    rows_.clear();
    flow_ = flow;
    if (flow) {
        AppModel& model = flow->model();
        // Every signal leads to the same full refresh, so a new source of row state needs only one
        // more connection here. Rows with nothing new stay quiet.
        const auto again = [this] { refresh(); };
        watching_ = {
            connect(flow, &OnboardingFlow::changed, this, again),
            connect(&coreState(model), &CoreState::prefsChanged, this, again),
            connect(&coreState(model), &CoreState::loopsChanged, this, again),
            connect(&sourcesState(model), &SourcesState::googleAccountsChanged, this, again),
            connect(&sourcesState(model), &SourcesState::signingInToGoogleChanged, this, again),
            connect(&sourcesState(model), &SourcesState::secretsChanged, this, again),
            connect(&dayState(model), &DayState::granolaConnectedChanged, this, again),
            connect(&agentsState(model), &AgentsState::agentsSetUpChanged, this, again),
            connect(&agentsState(model), &AgentsState::agentSetupNoteChanged, this, again),
            connect(&agentsState(model), &AgentsState::githubConnectingChanged, this, again),
            connect(&listState(model), &ListState::healthChanged, this, again),
            connect(&listState(model), &ListState::readingProgressChanged, this, again),
        };
        // Rows are made for every place whatever the layout; placeRows() then picks from them, so
        // a change of layout or of picks creates nothing. The page is their parent.
        for (const QString& key : placeKeys())
            rows_.append(new ConnectRowView(*flow, key, this));
        rows_.append(new ConnectRowView(*flow, QStringLiteral("serverGmail"), this));
        rows_.append(new ConnectRowView(*flow, QStringLiteral("headsUp"), this));
    }
    placeRows();
    refresh();
    emit flowChanged();
}

// Null for an unknown key. placeRows() asks only for keys that setFlow() made rows for, so the
// lists it builds hold no nulls.
ConnectRowView* ConnectPage::row(const QString& key) {
    for (ConnectRowView* r : rows_)
        if (r->key() == key)
            return r;
    return nullptr;
}

// Fills the lists of all three layouts at once, whichever shows. With only "slack" picked and the
// rest folded, the first list holds slack, the rest list is empty, and the offer of more still
// stands.
void ConnectPage::placeRows() {
    QList<QObject*> first;
    QList<QObject*> rest;
    QList<QObject*> server;
    QList<QObject*> quick;
    if (flow_) {
        quick.append(row(kConnectEmail));
        const ConnectPlaces places = connectPlaces(flow_->picked());
        for (const QString& key : places.first)
            first.append(row(key));
        if (flow_->showMoreConnections())
            for (const QString& key : places.rest)
                rest.append(row(key));
        // The server layout has its own fixed order and ignores what was picked: the service's
        // Gmail leads and the heads-up switch closes.
        for (const char* key : {"serverGmail", "slack", "meetings", "github", "linear", "agents", "headsUp"})
            server.append(row(QString::fromLatin1(key)));
    }
    // The offer of more places shows while any are left, shown or not.
    const bool more = flow_ && !connectPlaces(flow_->picked()).rest.isEmpty();
    if (!more)
        rest.clear();
    // Signals only when a list or the offer really changed, so a refresh that alters just wording
    // leaves the view's lists alone.
    if (first == firstRows_ && rest == restRows_ && server == serverRows_ && quick == quickRows_ &&
        more == offersMore_)
        return;
    quickRows_ = quick;
    firstRows_ = first;
    restRows_ = rest;
    serverRows_ = server;
    offersMore_ = more;
    emit rowsChanged();
}

// The one path by which state reaches the page. Rows come first, then their placing, the reading
// line and GitHub's sheet, so that the signal at the end finds them all up to date.
void ConnectPage::refresh() {
    for (ConnectRowView* r : rows_)
        r->refresh();
    placeRows();
    if (flow_)
        reading_ = inboxReadingLine(flow_->model());
    // GitHub's sheet (and the token guide in its place) shows while the flow
    // shows GitHub's setup; it signs in with a code as it opens.
    const bool gitHub = flow_ && flow_->setup() == u"github";
    // Opens only when neither the sheet nor its guide is there. This runs on every model change,
    // so without both tests a later refresh would start the GitHub sign-in again, or open it over
    // the guide that replaced it.
    if (gitHub && !gitHubSheets_.gitHubSheet() && !gitHubSheets_.guide())
        gitHubSheets_.openGitHub(flow_->model());
    else if (!gitHub && (gitHubSheets_.gitHubSheet() || gitHubSheets_.guide()))
        gitHubSheets_.close();
    emit changed();
}

// Gives the layout as text and is the base for title(), detail() and agreement(). Without a flow
// it is "places". A single address in the serverGmail preference is enough for the server layout.
QString ConnectPage::layout() const {
    if (!flow_)
        return QStringLiteral("places");
    switch (connectLayout(!coreState(flow_->model()).prefs().serverGmail.empty(), flow_->quickFirstRun())) {
    case ConnectLayout::serverGmail:
        return QStringLiteral("serverGmail");
    case ConnectLayout::quick:
        return QStringLiteral("quick");
    case ConnectLayout::places:
        break;
    }
    return QStringLiteral("places");
}

QString ConnectPage::title() const {
    const QString l = layout();
    if (l == u"serverGmail")
        return QStringLiteral("Bring in the rest of your day.");
    if (l == u"quick")
        return QStringLiteral("Nothing you owe slips.");
    return QStringLiteral("Let's find what's waiting for you.");
}

QString ConnectPage::detail() const {
    const QString l = layout();
    if (l == u"serverGmail")
        return QStringLiteral("Your Gmail comes from your Brenvix account. Add what only this computer can see, now "
                              "or any time in Settings.");
    if (l == u"quick")
        return QStringLiteral("Brenvix reads your Gmail and calendar, finds what needs you, and writes the replies. "
                              "Nothing sends until you press Send.");
    // Email is at the front exactly when it is among the first places, so this sentence also shows
    // when nothing was picked. Someone who picked only other places, or a page without a flow,
    // gets the general line.
    if (flow_ && connectPlaces(flow_->picked()).first.front() == kConnectEmail)
        return QStringLiteral("Start with Gmail: that's where most replies wait. Brenvix reads while you finish "
                              "setting up, so your first list is ready at the end.");
    return QStringLiteral("Start with these. Add more any time in Settings.");
}

QString ConnectPage::moreTitle() const {
    return flow_ && flow_->showMoreConnections() ? QStringLiteral("Fewer") : QStringLiteral("More places");
}

QString ConnectPage::moreSymbol() const {
    return flow_ && flow_->showMoreConnections() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

QString ConnectPage::moreHelp() const {
    return flow_ && flow_->showMoreConnections() ? QStringLiteral("Hide the other places")
                                                  : QStringLiteral("Show other places you can connect");
}

QString ConnectPage::agreement() const {
    if (!flow_)
        return agreementOpening(false);
    const GoogleFacts facts = googleFacts(flow_->model(), flow_->glass());
    // The quick line speaks of signing in whenever the sign-in also signs in
    // to the service; the places line only while the sign-in is the page's
    // main action too.
    const bool signingIn = firstServiceSignIn(facts) &&
                           (layout() == u"quick" || signsInWithGoogle(facts, flow_->picked()));
    // With the built-in client and no session, the quick layout says "By signing in". The places
    // layout with only Slack picked says "By connecting", because its main action isn't the
    // sign-in.
    return agreementOpening(signingIn);
}

QString ConnectPage::problem() const {
    return flow_ ? googleSignInProblem(flow_->model()).value_or(QString()) : QString();
}

// Needs a client besides the problem: without one, startGoogleSignIn would open the setup sheet,
// which isn't trying again.
bool ConnectPage::offersTryAgain() const {
    return flow_ && !problem().isEmpty() && google::googleOAuthClient(flow_->model()).has_value();
}

// The sheets that ask for a paste show their guide over the window
// (OnboardingFrame); GitHub's sign-in sheet shows over this page.
QString ConnectPage::setupText() const {
    // The status line belongs to the sign-in sheet alone. Once the token guide has taken its
    // place, the text is empty.
    const GitHubSheetModel* sheet = gitHubSheets_.gitHubSheet();
    return sheet && !gitHubSheets_.guide() ? sheet->statusLine() : QString();
}

void ConnectPage::toggleMore() {
    if (flow_)
        flow_->setShowMoreConnections(!flow_->showMoreConnections());
}

// The page's address is built from the model's server base, so the terms match the server in use.
// When no page can be made of it, nothing opens.
void ConnectPage::openTerms() {
    if (flow_)
        if (const auto page =
                servicePage(sourcesState(flow_->model()).brenvixServer.base, QStringLiteral("terms")))
            openWebLink(flow_->model())(*page);
}

void ConnectPage::openPrivacy() {
    if (flow_)
        if (const auto page =
                servicePage(sourcesState(flow_->model()).brenvixServer.base, QStringLiteral("privacy")))
            openWebLink(flow_->model())(*page);
}

// Tests the offer again at the press, since the problem may have cleared or an account may have
// arrived after the button was drawn. It also rules out a null flow.
void ConnectPage::tryAgain() {
    if (offersTryAgain())
        startGoogleSignIn(*flow_);
}

void ConnectPage::closeSetup() {
    if (!flow_)
        return;
    // Closing GitHub's sheet ends its sign-in; a token already kept stays.
    gitHubSheets_.close();
    // While the flow still names "github", the next refresh() would open the sheet again, so
    // closing it alone isn't enough.
    flow_->setSetup(QString());
    emit changed();
}

} // namespace brx::windows
