#include "todo/TodoAddField.h"

#include "foundation/Clock.h"
#include "model/AppWiring.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"

#include <QKeySequence>
#include <qcoro/qcorotask.h>

namespace brx::list {

namespace {

QCoro::Task<> addQuietly(ModelPointer model, QPointer<TodoAddFieldModel> field, AppWiring::QuickAddRun add,
                         QString typed) {
    if (!model)
        co_return;
    const QString said = co_await add();
    if (field)
        field->confirm(typed, said);
}

} // namespace

TodoAddFieldModel::TodoAddFieldModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

QString TodoAddFieldModel::hint() {
    return QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText);
}

void TodoAddFieldModel::setLine(const QString& line) {
    if (line == line_)
        return;
    line_ = line;
    emit lineChanged();
}

void TodoAddFieldModel::setSaid(const QString& said) {
    if (said == said_)
        return;
    said_ = said;
    if (!said.isEmpty())
        saidWords_ = said;
    emit saidChanged();
}

void TodoAddFieldModel::submit() {
    const auto& quickAdd = appWiring().todoQuickAdd;
    AppWiring::QuickAddRun add = quickAdd ? quickAdd(model_, line_) : AppWiring::QuickAddRun();
    if (!add)
        return;
    const QString typed = line_;
    setLine(QString());
    handOff(addQuietly(ModelPointer(&model_), QPointer<TodoAddFieldModel>(this), std::move(add), typed),
            "to-do add");
}

void TodoAddFieldModel::confirm(const QString& typed, const QString& said) {
    if (said.isEmpty()) {
        // The add did not run: nothing is confirmed, and the line comes back
        // unless the user has typed another meanwhile.
        if (line_.isEmpty())
            setLine(typed);
        return;
    }
    // Each add shows its own confirmation and clears it two seconds later
    // (a later confirmation may be cleared early by an earlier add).
    setSaid(said);
    QPointer<TodoAddFieldModel> self(this);
    envOf(model_).clock->callAfter(kSaidSeconds, this, [self] {
        if (self)
            self->setSaid(QString());
    });
}

} // namespace brx::list
