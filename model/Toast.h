#pragma once

// The toast: the one short notice at the foot of the window that says what an
// action did, carries what its Undo needs, and offers at most one follow-up.

#include "model/records/FirstThing.h"
#include "model/records/MovedHold.h"
#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/Interaction.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/records/JoinedReport.h"

#include <optional>
#include <variant>
#include <vector>

namespace brx {

// The one follow-up step a toast offers.
class ToastOffer {
  public:
    enum class Case { stopWaitingLike, open, fewerFrom, sendInvite, cancelInvite };

    // Stop waiting on these cards and on future ones that start the same way.
    struct StopWaitingLike {
#define BRX_TOASTOFFER_STOPWAITINGLIKE_FIELDS(F) F(QString, pattern) F(TextList, ids)
        BRX_FIELDS(BRX_TOASTOFFER_STOPWAITINGLIKE_FIELDS)
    };
    // Open a link.
    struct Open {
#define BRX_TOASTOFFER_OPEN_FIELDS(F) F(QString, title) F(Url, url)
        BRX_FIELDS(BRX_TOASTOFFER_OPEN_FIELDS)
    };
    // Show fewer cards from a person (by person key, with the name shown).
    struct FewerFrom {
#define BRX_TOASTOFFER_FEWERFROM_FIELDS(F) F(QString, person) F(QString, name)
        BRX_FIELDS(BRX_TOASTOFFER_FEWERFROM_FIELDS)
    };
    // Book a slot for a card and send the invitation.
    struct SendInvite {
#define BRX_TOASTOFFER_SENDINVITE_FIELDS(F) F(QString, card) F(DateInterval, slot)
        BRX_FIELDS(BRX_TOASTOFFER_SENDINVITE_FIELDS)
    };
    // Stop a card's pending invitation before it goes.
    struct CancelInvite {
#define BRX_TOASTOFFER_CANCELINVITE_FIELDS(F) F(QString, card)
        BRX_FIELDS(BRX_TOASTOFFER_CANCELINVITE_FIELDS)
    };

    // The alternatives in the order of `Case`.
    using Payload = std::variant<StopWaitingLike, Open, FewerFrom, SendInvite, CancelInvite>;

    ToastOffer(StopWaitingLike v) : payload_(std::move(v)) {}
    ToastOffer(Open v) : payload_(std::move(v)) {}
    ToastOffer(FewerFrom v) : payload_(std::move(v)) {}
    ToastOffer(SendInvite v) : payload_(std::move(v)) {}
    ToastOffer(CancelInvite v) : payload_(std::move(v)) {}

    static ToastOffer stopWaitingLike(QString pattern, TextList ids);
    static ToastOffer open(QString title, Url url);
    static ToastOffer fewerFrom(QString person, QString name);
    static ToastOffer sendInvite(QString card, DateInterval slot);
    static ToastOffer cancelInvite(QString card);

    Case kind() const { return static_cast<Case>(payload_.index()); }
    const Payload& payload() const { return payload_; }
    // The payload when the offer is of that case, else null.
    template <class C> const C* as() const { return std::get_if<C>(&payload_); }

    // The text of the offer's button.
    QString buttonText() const;
    // The longer explanation shown with the button.
    QString helpText() const;

    // Same case and equal payloads.
    friend bool operator==(const ToastOffer& a, const ToastOffer& b);

  private:
    Payload payload_;
};

// The domain of Linear's web app; a link on it or on a subdomain opens in
// Linear.
inline constexpr char16_t kLinearWebDomain[] = u"linear.app";

// A closed card that an action brought back, with the interactions kept with
// it, so that Undo can close it again.
struct BroughtBack {
    using Interactions = std::vector<Interaction>;
#define BRX_BROUGHTBACK_FIELDS(F) F(QString, id) F(Box<Loop>, closed) F(BroughtBack::Interactions, taught)
    BRX_FIELDS(BRX_BROUGHTBACK_FIELDS)
};
BRX_RECORD(BroughtBack)

// The toast with its undo payloads. A toast is never saved; equality covers
// every field, so assigning an equal toast shows nothing new.
struct Toast {
    // Outer absent: nothing recorded; present: the value the Undo restores,
    // which may itself be absent.
    using FirstThingBefore = std::optional<std::optional<FirstThing>>;

#define BRX_TOAST_FIELDS(F)                                                                              \
    F(QString, id)                                                                                      \
    F(QString, text)                                                                                    \
    F(Box<Loop>, undo)                                                                                  \
    F(Timestamp, at)                                                                                    \
    F(bool, newerTookOver)                                                                              \
    F(std::vector<Loop>, undoAlso)                                                                      \
    F(std::optional<QString>, undoRule)                                                                 \
    F(std::optional<ToastOffer>, offer)                                                                 \
    F(TextList, logged)                                                                                 \
    F(std::optional<QString>, undoAdded)                                                                \
    F(std::optional<QString>, undoHold)                                                                 \
    F(std::vector<HoldRef>, undoCalendar)                                                               \
    F(std::vector<MovedHold>, undoMoves)                                                                \
    F(std::optional<QString>, undoTaught)                                                               \
    F(std::optional<QString>, undoNext)                                                                 \
    F(bool, needsAttention)                                                                             \
    F(std::optional<QString>, undoFewer)                                                                \
    F(std::optional<QString>, undoNeverFrom)                                                            \
    F(std::optional<QString>, undoBroughtIn)                                                            \
    F(std::optional<LinearIssueRef>, undoLinear)                                                        \
    F(Box<JoinedReport>, undoJoin)                                                                      \
    F(Box<BroughtBack>, undoBroughtBack)                                                                \
    F(Toast::FirstThingBefore, firstThingBefore)                                                        \
    F(std::optional<Timestamp>, shownFrom)
    BRX_FIELDS(BRX_TOAST_FIELDS)

    Toast() = default;
    // A toast with this id that says `text`, made at `at`; everything else
    // empty.
    Toast(QString id, QString text, Timestamp at);
    // A toast that only says `text`: a new id, made at `at`, nothing to undo,
    // no offer.
    static Toast plain(QString text, Timestamp at);

    // Seconds the toast stays up: 5, or 8 when it makes an offer.
    double lifetime() const;
    // True when the toast carries something that Undo takes back.
    bool canUndo() const;

    friend bool operator==(const Toast& a, const Toast& b);
};

// True while fewer than the toast's lifetime in seconds have passed from its
// start (`shownFrom`, else `at`) to `t`; a time before the start counts as up.
bool toastVisible(const Toast& toast, Timestamp t);

} // namespace brx

namespace brx {
BRX_RECORD(ToastOffer::StopWaitingLike)
BRX_RECORD(ToastOffer::Open)
BRX_RECORD(ToastOffer::FewerFrom)
BRX_RECORD(ToastOffer::SendInvite)
BRX_RECORD(ToastOffer::CancelInvite)
} // namespace brx
