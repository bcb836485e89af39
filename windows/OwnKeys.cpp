/*
 * Holds a working copy of each own key between the model's stored secrets and the masked fields.
 * Typing changes the copy and marks the field edited; a commit trims it, compares it with the
 * stored secret, hands a differing value to the model and loads the stored values back. Reloads
 * pass over edited fields, so a change elsewhere never overwrites half-typed text. The keyring
 * answers later through a coroutine, which matches the answer to the field's latest write. The
 * client ID takes another path: it is a plain preference, written directly.
 */
#include "windows/OwnKeys.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include <optional>

namespace brx::windows {

namespace {

// The character a masked field shows, eight times, for a stored key; no
// key holds it.
constexpr QChar kMaskCharacter{0x2022};

// Turns an index from the view into a field. With six fields 0 to 5 are valid; anything else, such
// as the -1 for no focus, gives none, so callers need no range check of their own.
std::optional<KeyField> keyFieldAt(int index) {
    if (index < 0 || std::size_t(index) >= kKeyFields.size())
        return std::nullopt;
    return kKeyFields[std::size_t(index)];
}

QString itemOf(KeyField field) { return QString::fromLatin1(keyFieldFace(field).item); }

// The simple look's titles and help, where they differ.
KeyFieldFace simpleKeyFieldFace(KeyField field) {
    // This is a copy, so the changes below leave the shared table of faces as it is.
    KeyFieldFace face = keyFieldFace(field);
    switch (field) {
    case KeyField::openAI:
        face.help = "Billed by OpenAI. With no key, triage uses a simple rule and cards offer Reply in Gmail instead "
                    "of a draft.";
        break;
    case KeyField::slackUser:
        face.help = "Your Slack app's User OAuth Token. Accounts \u2192 Slack walks you through creating the app from "
                    "Brenvix's manifest.";
        break;
    case KeyField::slackApp:
        face.label = "Slack app-level token (connections:write)";
        face.help = "";
        break;
    case KeyField::github: face.label = "GitHub token (read-only pull requests)"; break;
    default: break;
    }
    return face;
}

} // namespace

const KeyFieldFace& keyFieldFace(KeyField field) {
    // The rows stand in the order of KeyField, whose value is the index: slackUser is 3 and finds
    // "slack_user_token". Reordering one without the other would store a key under another field's
    // item.
    static const KeyFieldFace faces[] = {
        {"Google OAuth client secret", "google_client_secret", ""},
        {"OpenAI API key, for sorting and drafts", "openai_api_key",
         "Billed by OpenAI. With no key and no Brenvix sign-in, triage uses a simple rule and cards offer Reply in "
         "Gmail instead of a draft."},
        {"Anthropic API key, to draft with Claude", "anthropic_api_key",
         "Billed by Anthropic. With it, Claude writes the drafts."},
        {"Slack user token", "slack_user_token",
         "Settings \u2192 Accounts \u2192 Slack walks you through creating the app from Brenvix's manifest. Its User "
         "OAuth Token goes here."},
        {"Slack app-level token", "slack_app_token", "An app-level token with the connections:write scope"},
        {"GitHub personal access token", "github_token",
         "A fine-grained token with read-only access to pull requests is enough. Brenvix shows the ones waiting for "
         "your review, and your own waiting on someone else's."},
    };
    return faces[std::size_t(field)];
}

OwnKeys::OwnKeys(QObject* parent) : QObject(parent) {}

OwnKeys::~OwnKeys() {
    // Saves what is still being edited. An answer that comes after the object is gone finds its
    // QPointer null and is dropped.
    if (model_)
        commitAll();
}

void OwnKeys::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    follow(view ? &view->model() : nullptr);
}

void OwnKeys::setModel(AppModel& model) { follow(&model); }

void OwnKeys::follow(AppModel* model) {
    // The old model's signals must be cut first, or its changes would go on reloading these
    // fields.
    disconnect(watching_);
    // The user default is read anew with each model and counts as false when unset; a model
    // without defaults leaves the present choice.
    model_ = model;
    if (model_ && envOf(*model_).defaults)
        developerShown_ =
            envOf(*model_).defaults->boolValue(QStringLiteral("BrenvixShowDeveloper")).value_or(false);
    disconnect(watchingClient_);
    if (model_) {
        watching_ =
            connect(&sourcesState(*model_), &SourcesState::secretsChanged, this, [this] { loadValues(); });
        // The client id set elsewhere (the Google setup guide) shows here; the
        // key fields are told only then, so typing in one is never undone.
        shownClientID_ = clientID();
        watchingClient_ = connect(&coreState(*model_), &CoreState::prefsChanged, this, [this] {
            if (clientID() == shownClientID_)
                return;
            shownClientID_ = clientID();
            emit changed();
        });
    }
    // Runs without a model too: the values then stay, but both signals still go out, so the view
    // reads its properties again.
    loadValues();
}

void OwnKeys::loadValues() {
    if (model_)
        for (const KeyField field : kKeyFields)
            if (!edited_.contains(field)) {
                // A secret the model does not have leaves the field empty, which the view is told
                // as "empty".
                const auto& secrets = sourcesState(*model_).secrets();
                const auto it = secrets.find(itemOf(field));
                values_[std::size_t(field)] = it == secrets.end() ? QString() : it->second;
            }
    emit valuesLoaded();
    emit changed();
}

void OwnKeys::commit(KeyField field) {
    if (!model_ || !edited_.contains(field))
        return;
    // The mark has to go before loadValues runs, since that skips edited fields and would leave
    // the typed text in place.
    edited_.erase(field);
    const QString trimmed = values_[std::size_t(field)].trimmed();
    // A committed field shows the mask of what is stored, changed or not.
    if (trimmed == secret(*model_, itemOf(field)).value_or(QString())) {
        loadValues();
        return;
    }
    // The keyring may refuse (locked, or no Secret Service): the model keeps
    // the value for this run, and the field says it was not saved once the
    // keyring answered. Until then it says nothing of the earlier write.
    notSaved_.erase(field);
    // The number tells this write from later ones: if write 2 starts while write 1 is out, the
    // answer to 1 no longer matches and is ignored.
    const quint64 write = ++writes_[std::size_t(field)];
    handOff(awaitWrite(QPointer(this), field, write, saveSecret(*model_, trimmed, itemOf(field))),
            "saving an own key");
    // The model's change of its secrets reloads the fields; a value equal in
    // memory changes nothing there, so load here too.
    loadValues();
}

QCoro::Task<> OwnKeys::awaitWrite(QPointer<OwnKeys> self, KeyField field, quint64 write, QCoro::Task<bool> saving) {
    const bool saved = co_await std::move(saving);
    // The object may have been destroyed during the wait, so the pointer is tested before any
    // member is touched.
    if (!self || self->writes_[std::size_t(field)] != write)
        co_return;
    if (saved)
        self->notSaved_.erase(field);
    else
        self->notSaved_.insert(field);
    emit self->changed();
}

void OwnKeys::commitAll() {
    // Fields without a pending edit return at once from commit, so only edited ones can cause a
    // write.
    for (const KeyField field : kKeyFields)
        commit(field);
}

QVariantList OwnKeys::fields() const {
    QVariantList rows;
    for (const KeyField field : kKeyFields) {
        const KeyFieldFace face = simpleLook() ? simpleKeyFieldFace(field) : keyFieldFace(field);
        // The row says whether there is a value but never carries the key itself. Its index is the
        // one that keyFieldAt turns back into the field.
        rows.append(QVariantMap{
            {QStringLiteral("index"), int(field)},
            {QStringLiteral("label"), QString::fromUtf8(face.label)},
            {QStringLiteral("help"), QString::fromUtf8(face.help)},
            {QStringLiteral("empty"), values_[std::size_t(field)].isEmpty()},
            {QStringLiteral("problem"), notSaved_.contains(field)
                                            ? QStringLiteral("Not saved: the keyring is locked or unavailable.")
                                            : QString()},
        });
    }
    return rows;
}

QString OwnKeys::developerHelp() const {
    return QStringLiteral("Looks and previews, and your own keys and tokens in place of Brenvix's sign-in. On this "
                          "computer only.");
}

// The choice is not written back: the user default stays as it was.
void OwnKeys::toggleDeveloper() {
    // In the simple look the group shows whatever this flag says, as developerShown tests the look
    // first.
    developerShown_ = !developerShown_;
    emit changed();
}

QString OwnKeys::clientIDLabel() const { return QStringLiteral("Google OAuth client ID"); }

QString OwnKeys::clientIDHelp() const {
    if (simpleLook())
        return QStringLiteral("A Desktop app OAuth client from your Google Cloud project. Set up\u2026 on Accounts "
                              "\u2192 Gmail and Google Calendar walks you through making one.");
    return QStringLiteral("A Desktop app OAuth client from your Google Cloud project, only needed without Brenvix's own "
                          "sign-in. Set up\u2026 on Accounts \u2192 Gmail and Google Calendar walks you through making "
                          "one.");
}

QString OwnKeys::clientID() const {
    return model_ ? coreState(*model_).prefs().googleClientID : QString();
}

QString OwnKeys::text(int index) const {
    const std::optional<KeyField> field = keyFieldAt(index);
    return field ? values_[std::size_t(*field)] : QString();
}

bool OwnKeys::isEdited(int index) const {
    const std::optional<KeyField> field = keyFieldAt(index);
    return field && edited_.contains(*field);
}

QString OwnKeys::shown(int index) const {
    const std::optional<KeyField> field = keyFieldAt(index);
    if (!field || values_[std::size_t(*field)].isEmpty())
        return {};
    // The length is fixed at eight, so the mask does not give away how long the key is.
    return QString(8, kMaskCharacter);
}

void OwnKeys::type(int index, const QString& text) {
    const std::optional<KeyField> field = keyFieldAt(index);
    if (!field)
        return;
    QString& value = values_[std::size_t(*field)];
    // Taken before the assignment, because value refers to the stored text itself.
    const bool wasEmpty = value.isEmpty();
    // With eight mask characters shown, typing x at the end sends all nine, and just "x" is kept.
    value = QString(text).remove(kMaskCharacter);
    edited_.insert(*field);
    // "Not set" follows the value, not the mask characters still shown.
    if (wasEmpty != value.isEmpty())
        emit changed();
}

void OwnKeys::focusField(int index) {
    const std::optional<KeyField> before = focus_;
    focus_ = keyFieldAt(index);
    // Focusing the same field again commits nothing; an index out of range counts as no field, so
    // the previous one is still committed.
    if (before && before != focus_)
        commit(*before);
}

void OwnKeys::submit() {
    // The focus stays, so text typed after Return is a new edit and is committed by the next
    // Return or move.
    if (focus_)
        commit(*focus_);
}

void OwnKeys::setClientID(const QString& id) {
    // An id equal to the stored one neither writes the preferences nor signals a change.
    if (!model_ || coreState(*model_).prefs().googleClientID == id) return;
    coreState(*model_).mutatePrefs([&](Preferences& p) { p.googleClientID = id; });
    emit changed();
}

} // namespace brx::windows
