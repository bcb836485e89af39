// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "platform/GSettingsWatch.h"

#include <string_view>

namespace brx {

struct GSettingsWatch::Impl {
    GSettings* settings = nullptr;
    GSettingsSchema* schema = nullptr;
    gulong handler = 0;
    std::function<void()> changed;

    // The key's value when the schema has it with that type.
    GVariant* value(const char* key, const GVariantType* type) const {
        if (!settings || !g_settings_schema_has_key(schema, key))
            return nullptr;
        GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key);
        const bool fits = g_variant_type_equal(g_settings_schema_key_get_value_type(k), type);
        g_settings_schema_key_unref(k);
        return fits ? g_settings_get_value(settings, key) : nullptr;
    }

    // The key's value read by `get`, when the schema has it with that type.
    template <typename T, typename Get> std::optional<T> read(const char* key, const GVariantType* type, Get get) const {
        GVariant* v = value(key, type);
        if (!v)
            return std::nullopt;
        T out = get(v);
        g_variant_unref(v);
        return out;
    }

    static void onChanged(GSettings*, const char*, gpointer self) {
        const auto* impl = static_cast<Impl*>(self);
        if (impl->changed)
            impl->changed();
    }
};

GSettingsWatch::GSettingsWatch(const char* schema, std::function<void()> changed)
    : GSettingsWatch(schema, nullptr, std::move(changed)) {}

GSettingsWatch::GSettingsWatch(const char* schema, const char* path, std::function<void()> changed)
    : d_(std::make_unique<Impl>()) {
    d_->changed = std::move(changed);
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return;
    d_->schema = g_settings_schema_source_lookup(source, schema, TRUE);
    if (!d_->schema)
        return;
    // GSettings ends the program for a relocatable schema without a place,
    // or a fixed one given another.
    const bool relocatable = g_settings_schema_get_path(d_->schema) == nullptr;
    if (relocatable != (path != nullptr))
        return;
    if (path) {
        const std::string_view place(path);
        if (!place.starts_with('/') || !place.ends_with('/') || place.find("//") != std::string_view::npos)
            return;
    }
    d_->settings = g_settings_new_full(d_->schema, nullptr, path);
    d_->handler = g_signal_connect(d_->settings, "changed", G_CALLBACK(&Impl::onChanged), d_.get());
}

GSettingsWatch::~GSettingsWatch() {
    if (d_->settings) {
        g_signal_handler_disconnect(d_->settings, d_->handler);
        g_object_unref(d_->settings);
    }
    if (d_->schema)
        g_settings_schema_unref(d_->schema);
}

std::optional<bool> GSettingsWatch::boolean(const char* key) const {
    return d_->read<bool>(key, G_VARIANT_TYPE_BOOLEAN, [](GVariant* v) { return bool(g_variant_get_boolean(v)); });
}

std::optional<QString> GSettingsWatch::text(const char* key) const {
    return d_->read<QString>(key, G_VARIANT_TYPE_STRING,
                             [](GVariant* v) { return QString::fromUtf8(g_variant_get_string(v, nullptr)); });
}

std::optional<double> GSettingsWatch::number(const char* key) const {
    return d_->read<double>(key, G_VARIANT_TYPE_DOUBLE, [](GVariant* v) { return g_variant_get_double(v); });
}

} // namespace brx
