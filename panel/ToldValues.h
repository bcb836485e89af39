#pragma once

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariantList>
#include <vector>

namespace brx {

// The values of a view model's properties that tell of their change through
// one signal, as last told: a model whose inputs move often (the model's
// start recomputes the panel many times over) tells its views only of what
// they show changing, so that their bindings are not evaluated again for
// nothing.
//   if (told_.news(*this, &PanelViewModel::changed)) emit changed();
class ToldValues {
  public:
    // Whether the object's properties told through `signal` read otherwise
    // than when last asked; the first asking is always news.
    template <typename Object, typename Signal> bool news(const Object& object, Signal signal) {
        if (!found_) {
            const QMetaObject& meta = Object::staticMetaObject;
            const QMetaMethod notify = QMetaMethod::fromSignal(signal);
            for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
                if (meta.property(i).notifySignal() == notify)
                    properties_.push_back(meta.property(i));
            found_ = true;
        }
        QVariantList values;
        values.reserve(qsizetype(properties_.size()));
        for (const QMetaProperty& property : properties_)
            values.append(property.read(&object));
        if (told_ && values == last_)
            return false;
        last_ = std::move(values);
        told_ = true;
        return true;
    }

  private:
    std::vector<QMetaProperty> properties_;
    bool found_ = false;
    bool told_ = false;
    QVariantList last_;
};

} // namespace brx
