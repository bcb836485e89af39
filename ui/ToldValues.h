#pragma once

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariantList>
#include <vector>

namespace brx {

// The properties of `meta` from index `first` on that tell of their change
// through `notify`.
inline std::vector<QMetaProperty> propertiesToldBy(const QMetaObject& meta, int first, const QMetaMethod& notify) {
    std::vector<QMetaProperty> out;
    for (int i = first; i < meta.propertyCount(); ++i)
        if (meta.property(i).notifySignal() == notify)
            out.push_back(meta.property(i));
    return out;
}

// The values of a view model's properties that tell of their change through
// one signal, as last told: a model whose inputs move often (the model's
// start recomputes the panel and every card many times over) tells its views
// only of what they show changing, so that their bindings are not evaluated
// again for nothing.
//   if (told_.news(*this, &PanelViewModel::changed)) emit changed();
class ToldValues {
  public:
    // Whether `properties` of the object read otherwise than when last
    // asked; the first asking is always news.
    bool newsOf(const QObject& object, const std::vector<QMetaProperty>& properties) {
        QVariantList values;
        values.reserve(qsizetype(properties.size()));
        for (const QMetaProperty& property : properties)
            values.append(property.read(&object));
        if (told_ && values == last_)
            return false;
        last_ = std::move(values);
        told_ = true;
        return true;
    }
    // The same for the object's own properties told through `signal`,
    // found at the first asking.
    template <typename Object, typename Signal> bool news(const Object& object, Signal signal) {
        if (!found_) {
            properties_ = propertiesToldBy(Object::staticMetaObject, Object::staticMetaObject.propertyOffset(),
                                           QMetaMethod::fromSignal(signal));
            found_ = true;
        }
        return newsOf(object, properties_);
    }

  private:
    std::vector<QMetaProperty> properties_;
    bool found_ = false;
    bool told_ = false;
    QVariantList last_;
};

} // namespace brx
