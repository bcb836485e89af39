#pragma once

// The state of one connection as a settings row shows it, and how the row
// (QML: AccountRow, with its mark AccountMark) draws each kind of state: the
// status dot over the mark's corner, the detail's colour and line limit, and
// what the row says to accessibility.

#include "model/Problems.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// One row's state: its kind, the short text under the title and the long
// text of the detail's tool tip.
struct ConnectionState {
    enum class Kind { working, problem, waiting, off };
    Kind kind = Kind::off;
    QString detail;
    QString fullDetail;
    bool operator==(const ConnectionState&) const = default;
};

// A state from a kind and a text: the detail and its tool tip are both the
// text without " in Settings → Accounts" (the row stands there already).
ConnectionState connectionState(ConnectionState::Kind kind, const QString& text);
// A source's problem as a state: its settings line as the detail (the whole
// text without the place, or the short headline when all the rest would say
// is "Reconnect"), the whole text without the place as the tool tip.
ConnectionState problemState(const Problem& problem);
// The same state as the simple look's rows show it: a problem by its
// one-line headline alone, its advice left to the tool tip, which keeps the
// whole text.
ConnectionState headlineOnly(ConnectionState state);
// The problem of a failing source (its reason and since when it fails);
// none while it works or when it failed without a reason.
std::optional<Problem> sourceProblem(const AppModel& model, const ErrorSource& source);

// How a row draws one kind of state.
struct AccountRowFace {
    enum class Dot { none, seaglass, dusk, ring };
    Dot dot = Dot::none;
    // A problem's detail is coral and wraps to up to six lines; the others'
    // are secondary and cut to one.
    bool coralDetail = false;
    int detailLines = 1;
    QString spoken;
    bool operator==(const AccountRowFace&) const = default;
};
AccountRowFace accountRowFace(ConnectionState::Kind kind);

// The sizes of a row and its mark.
struct AccountRowSizes {
    double spacing = 12;
    double lineSpacing = 1;
    double markFrame = 28;
    double logoSize = 20;
    double symbolSize = 16;
    double dotSize = 9;
    double dotBorder = 1.5;
    double dotShift = 3;
};

// A row's face for QML: set `kind` (a ConnectionState::Kind as its number)
// and read the rest.
class AccountRowLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(bool dotShown READ dotShown NOTIFY changed)
    Q_PROPERTY(bool dotFilled READ dotFilled NOTIFY changed)
    Q_PROPERTY(bool dotDusk READ dotDusk NOTIFY changed)
    Q_PROPERTY(bool coralDetail READ coralDetail NOTIFY changed)
    Q_PROPERTY(int detailLines READ detailLines NOTIFY changed)
    Q_PROPERTY(bool detailWraps READ detailWraps NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double markFrame READ markFrame CONSTANT)
    Q_PROPERTY(double logoSize READ logoSize CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double dotBorder READ dotBorder CONSTANT)
    Q_PROPERTY(double dotShift READ dotShift CONSTANT)

  public:
    using QObject::QObject;

    int kind() const { return int(kind_); }
    void setKind(int kind);
    bool dotShown() const { return face_.dot != AccountRowFace::Dot::none; }
    bool dotFilled() const { return face_.dot == AccountRowFace::Dot::seaglass || face_.dot == AccountRowFace::Dot::dusk; }
    bool dotDusk() const { return face_.dot == AccountRowFace::Dot::dusk; }
    bool coralDetail() const { return face_.coralDetail; }
    int detailLines() const { return face_.detailLines; }
    bool detailWraps() const { return face_.detailLines > 1; }
    QString spoken() const { return face_.spoken; }
    double spacing() const { return sizes_.spacing; }
    double lineSpacing() const { return sizes_.lineSpacing; }
    double markFrame() const { return sizes_.markFrame; }
    double logoSize() const { return sizes_.logoSize; }
    double symbolSize() const { return sizes_.symbolSize; }
    double dotSize() const { return sizes_.dotSize; }
    double dotBorder() const { return sizes_.dotBorder; }
    double dotShift() const { return sizes_.dotShift; }

  signals:
    void changed();

  private:
    ConnectionState::Kind kind_ = ConnectionState::Kind::off;
    AccountRowFace face_ = accountRowFace(ConnectionState::Kind::off);
    AccountRowSizes sizes_;
};

} // namespace brx::windows
