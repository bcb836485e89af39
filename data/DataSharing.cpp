/*
 * Keeps the user's data-sharing agreement in the settings: when it was given, for which version,
 * when it was withdrawn, and when the notice of an updated policy was shown or put off. Agreeing,
 * withdrawing and putting off change the settings and then save them. An agreement to an older
 * version still counts as agreed, but makes the notice due. contextSearchAllowed reads the same
 * fields, so a change here can also start or stop context search.
 */
#include "data/DataSharing.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <map>
#include <optional>

namespace brx {

// Looks at the time alone, so an agreement to an older version passes too. Code that needs a
// certain version has to compare dataSharingVersion itself, as contextSearchAllowed does.
bool data::dataSharingAgreed(const AppModel& model) {
    return coreState(model).prefs().dataSharingAgreedAt.has_value();
}

namespace {
// The version of the data-sharing consent the app asks for now.
constexpr qint64 kDataSharingVersion = 9;
// "Not now" hides the notice of the updated policy for seven days.
constexpr double kAskAgainAfter = 7 * 86400;
} // namespace

// The settings the graph pushes carry the agreed version (`agreedPolicy`,
// 1 for an agreement without one: service::syncedPreferences).
void data::agreeToDataSharing(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    // Noted before the withdrawal is cleared, because the early return below still has to know
    // whether there is a change to save.
    const bool wasWithdrawn = prefs.dataSharingWithdrawnAt.has_value();
    if (wasWithdrawn)
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingWithdrawnAt = std::nullopt; });
    // An agreement already at version 9 keeps its first time. One at version 8, or without a
    // version, goes on and gets a new time and version 9.
    if (prefs.dataSharingAgreedAt && prefs.dataSharingVersion.value_or(0) >= kDataSharingVersion) {
        if (wasWithdrawn) savePrefs(model);
        return;
    }
    const Timestamp now = coreState(model).exactNow;
    // Time and version are set together, so a current version is not stored without its time.
    // Clearing the hidden-until time keeps an old "Not now" from delaying the notice of a later
    // version.
    coreState(model).mutatePrefs([now](Preferences& p) {
        p.dataSharingAgreedAt = now;
        p.dataSharingVersion = kDataSharingVersion;
        p.policyNoticeHiddenUntil = std::nullopt;
    });
    savePrefs(model);
}

// contextNoticeShownAt stays set after a withdrawal. The withdrawal time is what stops that old
// notice from allowing context search, and it also keeps settleDataSharingConsent from giving the
// user a new agreement at a start.
void data::withdrawDataSharing(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    // The change handling finds context search no longer allowed and closes
    // the index gate: the index and the chats go.
    coreState(model).mutatePrefs([now](Preferences& p) {
        p.dataSharingAgreedAt = std::nullopt;
        p.dataSharingVersion = std::nullopt;
        p.dataSharingWithdrawnAt = now;
    });
    savePrefs(model);
}

bool data::policyNoticeDue(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    // Someone who never agreed, or withdrew, gets no notice of changes: there is no earlier
    // agreement to update. An agreement without a version counts as 0 here and so is out of date.
    if (!prefs.dataSharingAgreedAt || prefs.dataSharingVersion.value_or(0) >= kDataSharingVersion) return false;
    if (prefs.demoMode) return false;
    // The notice is due again at the very moment the hidden time is reached, since only a later
    // time hides it.
    return !prefs.policyNoticeHiddenUntil || !(*prefs.policyNoticeHiddenUntil > coreState(model).exactNow);
}

// Counts 604800 seconds from now, so a second "Not now" starts a new week instead of adding to the
// first. The agreement and contextNoticeShownAt are untouched: putting the notice off doesn't undo
// that it was shown.
void data::askAgainInAWeek(AppModel& model) {
    const Timestamp until = coreState(model).exactNow + kAskAgainAfter;
    coreState(model).mutatePrefs([until](Preferences& p) { p.policyNoticeHiddenUntil = until; });
    savePrefs(model);
}

// To be called once the notice is really on screen: for a user with an older agreement, the time
// set here is what lets contextSearchAllowed say yes. It doesn't count as agreeing, so
// policyNoticeDue stays true until the user agrees or puts the notice off.
void data::markPolicyNoticeShown(AppModel& model) {
    if (!policyNoticeDue(model))
        return;
    const Preferences& prefs = coreState(model).prefs();
    // Only the first showing is recorded; later ones neither move the time nor save the settings
    // again.
    if (prefs.dataSharingVersion.value_or(0) >= kDataSharingVersion || prefs.contextNoticeShownAt)
        return;
    const Timestamp now = coreState(model).exactNow;
    coreState(model).mutatePrefs([now](Preferences& p) { p.contextNoticeShownAt = now; });
    savePrefs(model);
}

// Gives 0 without an agreement, 1 for an agreement stored without a version, and otherwise the
// stored version. The result suits dataSharingChanges as its `since`.
qint64 data::agreedDataSharingVersion(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.dataSharingAgreedAt)
        return 0;
    return prefs.dataSharingVersion.value_or(1);
}

namespace {

// What each version of the agreement added; the first agreement (1) added
// nothing to tell.
const std::map<qint64, QString>& whatChanged() {
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    // The map's order by version is the order in which dataSharingChanges lists the texts. A new
    // version needs its text here as well as a higher kDataSharingVersion.
    static const std::map<qint64, QString> changes{
        {2, QStringLiteral(
                        "With a Brenvix account, your list (not anyone's messages), what Brenvix learned and "
                        "your settings are kept encrypted on Brenvix's server, so a new computer starts with "
                        "them. Brenvix also answers the invitations you answer on their cards.")},
        {3, QStringLiteral(
                        "With a Brenvix account, the sign-ins of the Gmail and Calendar, Slack, GitHub and "
                        "Linear accounts you connect are kept encrypted on Brenvix's server, so a computer "
                        "you sign in to connects them without signing in again, and your list stays the same "
                        "on each of your computers. You can turn off keeping sign-ins in Settings.")},
        {4, QStringLiteral(
                        "With a Brenvix account, the computer you're using reads your accounts and your other "
                        "computers show the same list. To carry that between them, Brenvix's server also "
                        "keeps, encrypted, which messages have been read (their IDs, never what they say) and "
                        "the drafts on open cards, until each card closes.")},
        {5, QStringLiteral(
                        "With a Brenvix account, the one-sentence summary Brenvix writes of each open email "
                        "card (such as \"Marisol needs the pilot start date.\") is kept encrypted on "
                        "Brenvix's server with the card, until it closes, so every computer shows the same "
                        "one. A Slack message's summary stays on the computer that read it.")},
        {6, QStringLiteral(
                        "With a Brenvix account, once we turn it on for you, Brenvix's server reads your "
                        "Gmail and Calendar, Slack, GitHub and Linear too, so your list keeps up while your "
                        "computers are asleep, and sends the replies you press Send on. It reads them as your "
                        "computer does, with a Google sign-in you give it and the other sign-ins kept in your "
                        "account, and sends them to OpenAI on Brenvix's account to sort, draft and close "
                        "what's done. It keeps no copy of anyone's words: only your list, as before. Gmail, "
                        "Slack, GitHub and Linear tell it when something changes.")},
        {7, QStringLiteral(
                        "With a Brenvix account, your meetings show on your phone too. For each Google "
                        "account, the computer that reads it (or Brenvix's server, where it reads for you) "
                        "keeps your meetings from the past day through the next week encrypted on Brenvix's "
                        "server: each one's title, times, and who's invited, by name and address. Never a "
                        "meeting's description, notes, place or call link. Each is deleted within two and a "
                        "half days after it ends.")},
        {8, QStringLiteral(
                        "With a Brenvix account, where Brenvix's server reads your inbox, the draft it writes "
                        "for a Slack message is kept with the card until it closes, and the computer that "
                        "reads Granola sends what each meeting settled (its title, times, who was there and "
                        "what the notes say was decided) to the server for a week, so it can close the emails "
                        "a meeting settled. What you write about your work in Settings \u2192 About you (your "
                        "role, what you're responsible for, what comes first) goes to the AI model with "
                        "what's sorted and written, and with a Brenvix account it's kept encrypted on "
                        "Brenvix's server for what it reads. Leave it empty and nothing goes. For an email "
                        "from a long thread, the thread (up to its last 15 emails, with the names of attached "
                        "files) goes to the AI model to pull out its key facts, which stay on your computer. "
                        "And a morning summary, if you turn it on, sends you the three things that matter "
                        "most today in your own Slack DM or by email to yourself.")},
        {9, QStringLiteral(
                        "Brenvix keeps a search index on your computer, encrypted like its other files and "
                        "deleted by Delete all Brenvix data. For each mail thread, calendar event, meeting, "
                        "Slack conversation and CRM record it holds where it is, who was in it, when, its "
                        "title and a short summary (for mail, the preview line Gmail shows), and links your "
                        "people, companies and deals to them, for a year. It never holds full message text: "
                        "Brenvix reads that from Gmail, Slack, your CRM or Granola when a question needs it. "
                        "For Slack and Granola it holds only a pointer (which conversation or meeting, who, "
                        "when) and Brenvix's own one-line summary where it wrote one, never their text. The "
                        "agents you've connected (Claude Code, Codex or others) can search the index and read "
                        "the text of the items they find, so that text goes to the model provider behind your "
                        "agent, under your own account with it. Chat in Brenvix runs your own Claude or Codex "
                        "on your computer, limited to Brenvix's read tools; it can't send anything. Your chat "
                        "history (your questions and the answers, which can quote what was read from your "
                        "mail, calendar, meetings, Slack and Granola) is kept on your computer, encrypted, "
                        "for 90 days, in Zozazo \u2192 Chat. Neither the index nor your chats go to Brenvix's "
                        "server. This starts once Brenvix has shown you this notice. Settings \u2192 Agents "
                        "\u2192 Let agents search your context turns it off; turning it off, withdrawing your "
                        "agreement, or Delete all Brenvix data deletes the index and your chat history.")},
    };
    return changes;
}

} // namespace

// Leaves out the version given and takes those after it, oldest first: 7 gives the texts of 8 and
// 9, and 9 gives an empty list. Both 0 and 1 give all the texts, as version 1 has none. A text
// numbered above kDataSharingVersion is held back until that constant is raised.
QStringList data::dataSharingChanges(qint64 since) {
    QStringList out;
    for (const auto& [version, text] : whatChanged())
        if (version > since && version <= kDataSharingVersion)
            out << text;
    return out;
}

} // namespace brx
