/*
 * Drives the sheet that makes a phone key and shows the steps for entering it into a Shortcut.
 * makeKey starts the work in the shared PhoneKeyState and take receives its outcome, leaving
 * either a key or a problem text; making_ is true in between and decides whether an outcome is
 * accepted. copyRows shows the address and a shortened value, while copy puts the full text on the
 * clipboard. forget ends the sheet's use by dropping the key and no longer listening for outcomes.
 */
#include "windows/PhoneCaptureSheet.h"

#include "capture/PhoneCaptures.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "platform/Clipboard.h"
#include "service/BrenvixServer.h"
#include "state/Preferences.h"

#include <QUrl>
#include <optional>

namespace brx::windows {

namespace {

// These labels also serve as marks: copied_ holds one of them, and copyRows compares it to decide
// which button says "Copied".
const QString kUrlLabel = QStringLiteral("URL");
const QString kValueLabel = QStringLiteral("Value");

struct PhoneStep {
    const char* text;
};

// The steps in order; the copy rows stand after the third.
const PhoneStep kPhoneSteps[] = {
    {"On your iPhone, open Shortcuts, tap +, and name the shortcut **Brenvix**."},
    {"Add **Dictate Text**."},
    {"Add **Get Contents of URL** with the URL below. Set the method to **POST**, add a header named "
     "**Authorization** with the value below, and set the request body to **JSON** with one text field, **text**, "
     "set to **Dictated Text**."},
    {"Add **Get Dictionary Value** for **said**, then **Speak Text** with it, so Siri says it's added."},
    {"Say \u201cHey Siri, Brenvix\u201d."},
};

} // namespace

// Gives no text for an outcome that matches none of the four cases; a made key is one of these.
// The host is used only in the "isn't switched on" text.
std::optional<QString> captureKeyProblem(const capture::CaptureKeyOutcome& outcome, const QString& host) {
    using Outcome = capture::CaptureKeyOutcome;
    if (std::holds_alternative<Outcome::SignedOut>(outcome.value))
        return QStringLiteral("Sign in to Brenvix AI first (Settings \u2192 Accounts): the phone's lines wait in your "
                              "Brenvix account.");
    if (std::holds_alternative<Outcome::NotSwitchedOn>(outcome.value))
        return QStringLiteral("Adding from your phone isn't switched on at %1 yet.").arg(host);
    if (const auto* failed = std::get_if<Outcome::Failed>(&outcome.value))
        return QStringLiteral("Couldn't make a key: ") + failed->description;
    if (std::holds_alternative<Outcome::Unanswered>(outcome.value))
        return QStringLiteral("Brenvix's server didn't answer, so a new key may have replaced your phone's old "
                              "one. Make a key again.");
    return std::nullopt;
}

QString shortenedCaptureValue(const QString& key) {
    const QString ellipsis = QStringLiteral("\u2026");
    // Keys of up to 12 characters are hidden whole, since showing four at each end would leave
    // four or fewer out. With 16 characters, "abcdefghijklmnop" becomes "Bearer abcd…mnop".
    if (key.size() <= 12)
        return QStringLiteral("Bearer ") + ellipsis;
    return QStringLiteral("Bearer ") + key.left(4) + ellipsis + key.right(4);
}

QString boldMarkup(const QString& text) {
    QString markup;
    // Splitting at the markers puts the bold text at the odd positions: "Add **Dictate Text**."
    // gives "Add ", "Dictate Text" and ".", and only part 1 is wrapped. A marker without its
    // partner makes the rest of the text bold.
    const QStringList parts = text.split(QStringLiteral("**"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is escaped before the tags are added; escaping afterwards would turn the tags
        // themselves into visible text.
        const QString escaped = parts[i].toHtmlEscaped();
        markup += i % 2 == 1 ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return markup;
}

PhoneCaptureSheet::PhoneCaptureSheet(AppModel& model, QObject* parent, SettingsLook look)
    : QObject(parent), model_(&model), look_(look) {
    capture::PhoneKeyState& state = capture::PhoneKeyState::of(model);
    // A key being made when the sheet opens is this sheet's answer too.
    making_ = state.making();
    connect(&state, &capture::PhoneKeyState::made, this, &PhoneCaptureSheet::take);
    // The button's title and the old key's note depend on phoneCaptureOn, so a change of
    // preferences has to announce them again.
    connect(&coreState(model), &CoreState::prefsChanged, this, &PhoneCaptureSheet::changed);
}

QString PhoneCaptureSheet::intro() const {
    return QStringLiteral("Say \u201cHey Siri, Brenvix\u201d, then what to add: \u201cdentist tomorrow at 3\u201d, "
                          "\u201cremind me to renew my passport\u201d, or \u201cwhen %1 replies, ask about "
                          "pricing\u201d. This computer adds it within a minute while it's on.")
        .arg(look_ == SettingsLook::simple ? QStringLiteral("Tomas") : QStringLiteral("Iben"));
}

QString PhoneCaptureSheet::keyButtonTitle() const {
    // A key in the making comes before the on or off state, so the title stays "Making…" even if
    // the preference changes meanwhile.
    if (making_)
        return QStringLiteral("Making\u2026");
    const bool on = model_ && coreState(*model_).prefs().phoneCaptureOn;
    return on ? QStringLiteral("Make a new key") : QStringLiteral("Make a key");
}

QString PhoneCaptureSheet::keyButtonHelp() const {
    return QStringLiteral("A key the Shortcut sends with each line. It can only add to your list.");
}

QString PhoneCaptureSheet::oldKeyNote() const {
    const bool on = model_ && coreState(*model_).prefs().phoneCaptureOn;
    return on ? QStringLiteral("The key you made before stops working.") : QString();
}

QVariantList PhoneCaptureSheet::steps() const {
    QVariantList items;
    int number = 0;
    for (const PhoneStep& step : kPhoneSteps) {
        ++number;
        items.push_back(QVariantMap{{QStringLiteral("number"), QString::number(number)},
                                    {QStringLiteral("markup"), boldMarkup(QString::fromUtf8(step.text))},
                                    {QStringLiteral("copy"), -1}});
        // Adds two unnumbered items whose copy value, 0 or 1, is the row index that copyRows and
        // copy use; a step has -1 there. The five steps thus give seven items, and the numbering
        // goes on with 4 after the copy rows.
        if (number == 3)
            for (int row = 0; row < 2; ++row)
                items.push_back(QVariantMap{{QStringLiteral("number"), QString()},
                                            {QStringLiteral("markup"), QString()},
                                            {QStringLiteral("copy"), row}});
    }
    return items;
}

// The value row is empty until there is a key and then holds only the shortened form. Since
// copied_ names a single label, at most one button says "Copied".
QVariantList PhoneCaptureSheet::copyRows() const {
    const auto row = [this](const QString& label, const QString& value, const char* help) {
        return QVariantMap{{QStringLiteral("label"), label},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("help"), QString::fromUtf8(help)},
                           {QStringLiteral("button"), copied_ == label ? QStringLiteral("Copied") : QStringLiteral("Copy")}};
    };
    return {row(kUrlLabel, captureAddress(), "Copy it, to paste into the Shortcut"),
            row(kValueLabel, key_ ? shortenedCaptureValue(*key_) : QString(), "The Authorization header's value")};
}

QString PhoneCaptureSheet::note() const {
    return QStringLiteral("The key can only add to your list; it can't read anything. Keep it to yourself. Making a "
                          "new one here stops this one.");
}

QString PhoneCaptureSheet::captureAddress() const {
    if (!model_)
        return {};
    const BrenvixServer server = sourcesState(*model_).brenvixServer;
    return server.endpoint(QStringLiteral("api/capture")).toString(QUrl::FullyEncoded);
}

void PhoneCaptureSheet::makeKey() {
    // One sheet makes at most one key: once key_ is set, further calls do nothing until forget
    // clears it. After a failure both making_ and key_ are unset, so another try is possible.
    if (!model_ || making_ || key_)
        return;
    capture::PhoneKeyState& state = capture::PhoneKeyState::of(*model_);
    // Must be set before make is called, because take ignores an outcome that arrives while
    // making_ is false.
    making_ = true;
    problem_.reset();
    emit changed();
    state.make();
}

void PhoneCaptureSheet::take(const capture::CaptureKeyOutcome& outcome) {
    // The signal comes from state shared across the model, so an outcome this sheet is not waiting
    // for is dropped, and a key already held is not replaced.
    if (!making_ || key_)
        return;
    making_ = false;
    if (const auto* made = std::get_if<capture::CaptureKeyOutcome::Made>(&outcome.value)) {
        key_ = made->key;
    } else {
        const QString host = model_ ? QUrl(sourcesState(*model_).brenvixServer.base.text).host() : QString();
        problem_ = captureKeyProblem(outcome, host);
    }
    emit changed();
}

// Clearing making_ and disconnecting both keep a late outcome from putting a key back into a
// closed sheet. The link to prefsChanged stays in place.
void PhoneCaptureSheet::forget() {
    key_.reset();
    copied_.clear();
    making_ = false;
    if (model_)
        disconnect(&capture::PhoneKeyState::of(*model_), nullptr, this, nullptr);
    emit changed();
}

void PhoneCaptureSheet::showOutcome(const capture::CaptureKeyOutcome& outcome) {
    // Set only to pass the check in take; a sheet that already holds a key still ignores the
    // outcome.
    making_ = true;
    take(outcome);
}

void PhoneCaptureSheet::copy(int row) {
    if (row == 0) {
        copyTextToClipboard(captureAddress());
        copied_ = kUrlLabel;
    } else if (row == 1 && key_) {
        // Copies the full header value, not the shortened one on show, and uses the clipboard call
        // for secrets, unlike the address. Without a key, row 1 falls through to the return and no
        // button changes.
        copySecretToClipboard(QStringLiteral("Bearer ") + *key_);
        copied_ = kValueLabel;
    } else {
        return;
    }
    emit changed();
}

} // namespace brx::windows
