/*
 * Turns key presses into moves, openings and leavings for a list of row ids. A press is first
 * sorted into a step by its key alone, then weighed against the order and the picked id, which
 * gives an outcome without changing any state. Only the QObject on top acts on that outcome: it
 * stores a new pick, emits the matching signal and tells the view whether the press stops here.
 */
#include "ui/RowKeys.h"

#include "ui/Theme.h"

#include <algorithm>

namespace brx {

rowkeys::Step rowkeys::stepOf(const Press& p) {
    switch (p.key) {
    case Qt::Key_Escape: return Step::back;
    case Qt::Key_Down: return Step::down;
    case Qt::Key_Up: return Step::up;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Step::open;
    case Qt::Key_Menu: return Step::menu;
    case Qt::Key_F10:
        // The mask drops flags such as the keypad's, so these don't spoil the match, while Ctrl,
        // Alt or Meta held along with Shift does.
        if ((p.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::ShiftModifier)
            return Step::menu;
        return Step::none;
    default: break;
    }
    // Ctrl stands for Command here, Alt for Option; Meta (the desktop's own
    // key) is left to the desktop too.
    constexpr int shortcutKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Auto-repeat is refused only from here on, for the letters; the arrows, Return and Escape
    // have returned above and do repeat.
    if (p.autoRepeat || (p.modifiers & shortcutKeys) != 0)
        return Step::none;
    if (p.text == u"j")
        return Step::down;
    if (p.text == u"k")
        return Step::up;
    return Step::none;
}

rowkeys::Outcome rowkeys::handle(const QStringList& order, const QString& picked, const Press& press) {
    using Step = rowkeys::Step;
    const Step step = stepOf(press);
    switch (step) {
    case Step::none: return {};
    case Step::back: return {true, std::nullopt, std::nullopt, true, std::nullopt};
    case Step::open:
    case Step::menu: {
        // An id whose row has left the order is still held as picked, so it is checked here; the
        // press then goes on unhandled.
        if (picked.isEmpty() || !order.contains(picked))
            return {};
        if (step == Step::menu)
            return {true, std::nullopt, std::nullopt, false, picked};
        return {true, std::nullopt, picked, false, std::nullopt};
    }
    case Step::down:
    case Step::up: break;
    }
    const qsizetype n = order.size();
    if (n == 0)
        return {};
    // With three rows and the last picked, Down gives clamp(3, 0, 2) = 2: the same id again,
    // handled, and setPicked then emits nothing.
    const qsizetype at = picked.isEmpty() ? -1 : order.indexOf(picked);
    qsizetype next;
    if (at < 0)
        next = step == Step::down ? 0 : n - 1;
    else
        next = std::clamp<qsizetype>(step == Step::down ? at + 1 : at - 1, 0, n - 1);
    return {true, order[next], std::nullopt, false, std::nullopt};
}

QStringList meetingRowOrder(const QStringList& comingUp, bool live, const QStringList& earlier,
                            const std::vector<QStringList>& days) {
    QStringList order;
    // The prefix keeps a coming-up row apart from a row with the same id further down; moves look
    // up the first occurrence, so equal ids would send the walk back.
    for (const QString& id : comingUp)
        order << QStringLiteral("up:") + id;
    if (live)
        order << QStringLiteral("live");
    order << earlier;
    for (const QStringList& day : days)
        order << day;
    return order;
}

void RowKeys::setOrder(const QStringList& order) {
    if (order == order_)
        return;
    order_ = order;
    emit orderChanged();
}

void RowKeys::setPicked(const QString& picked) {
    if (picked == picked_)
        return;
    picked_ = picked;
    emit pickedChanged();
}

bool RowKeys::press(int key, const QString& text, int modifiers, bool autoRepeat) {
    const rowkeys::Outcome out = rowkeys::handle(order_, picked_, {key, text, modifiers, autoRepeat});
    if (out.pick)
        setPicked(*out.pick);
    if (out.open)
        emit open(*out.open);
    if (out.back)
        emit back();
    if (out.menu)
        emit menuRequested(*out.menu);
    return out.handled;
}

double RowKeysHintLook::fontSize() const {
    return themeFont(ThemeFont::caption).size;
}

} // namespace brx
