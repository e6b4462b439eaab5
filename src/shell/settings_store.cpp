// The settings variables of the run and their JSON files.
#include "shell/settings_store.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/atomic_file.h"

namespace orb::shell {

using nlohmann::json;

void settings_store::set(const std::string& name, setting_value v) {
    vars_[name] = std::move(v);
}

const setting_value* settings_store::find(std::string_view name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : &it->second;
}

std::string settings_store::text(std::string_view name) const {
    const auto* v = find(name);
    return v && v->type == setting_type::text ? v->text : std::string();
}

double settings_store::number(std::string_view name) const {
    const auto* v = find(name);
    return v && v->type == setting_type::number ? v->number : 0.0;
}

bool settings_store::logical(std::string_view name) const {
    const auto* v = find(name);
    return v && v->type == setting_type::logical && v->logical;
}

date_time settings_store::date(std::string_view name) const {
    const auto* v = find(name);
    if (v && (v->type == setting_type::date || v->type == setting_type::date_time)) return v->when;
    return {};
}

std::vector<std::string> settings_store::names(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = vars_.lower_bound(prefix); it != vars_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::string settings_store::to_json(std::string_view prefix, std::string_view also) const {
    json doc = json::object();
    std::vector<std::string> all = names(prefix);
    if (!also.empty()) {
        for (auto& n : names(also)) all.push_back(std::move(n));
    }
    for (const auto& name : all) {
        const setting_value& v = vars_.find(name)->second;
        json entry = json::object();
        entry["type"] = std::string(type_name(v.type));
        switch (v.type) {
            case setting_type::text:
                entry["value"] = v.text;
                break;
            case setting_type::number:
                // Whole numbers are written without a fraction, as people read them.
                if (std::isfinite(v.number) && v.number == std::floor(v.number) &&
                    std::fabs(v.number) < 9e15) {
                    entry["value"] = static_cast<long long>(v.number);
                } else {
                    entry["value"] = v.number;
                }
                break;
            case setting_type::logical:
                entry["value"] = v.logical;
                break;
            case setting_type::date:
            case setting_type::date_time:
                entry["value"] = format_setting(v);
                break;
        }
        doc[name] = std::move(entry);
    }
    // Texts are checked on the way in; replacing stays a guard so that saving
    // never throws.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

status settings_store::save(const std::string& path, std::string_view prefix,
                            std::string_view also) const {
    return write_file_atomic(path, to_json(prefix, also));
}

namespace {

// One entry of a settings file as a value; failure says what is wrong.
result<setting_value> read_entry(const std::string& name, const json& entry) {
    auto bad = [&](const std::string& why) { return status::failure("\"" + name + "\": " + why); };
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string()) {
        return bad("wpis bez typu i wartości");
    }
    auto t = type_from_name(entry["type"].get<std::string>());
    if (!t) return bad(t.message());
    const json& val = entry["value"];
    switch (*t) {
        case setting_type::text:
            if (!val.is_string()) return bad("oczekiwano tekstu");
            return setting_value::of_text(val.get<std::string>());
        case setting_type::number:
            if (!val.is_number() || !std::isfinite(val.get<double>())) {
                return bad("oczekiwano liczby");
            }
            return setting_value::of_number(val.get<double>());
        case setting_type::logical:
            if (!val.is_boolean()) return bad("oczekiwano wartości logicznej");
            return setting_value::of_logical(val.get<bool>());
        case setting_type::date:
        case setting_type::date_time: {
            if (!val.is_string()) return bad("oczekiwano daty");
            auto v = parse_setting(*t, val.get<std::string>());
            if (!v) return bad(v.message());
            return v;
        }
    }
    return bad("nieznany typ");
}

}  // namespace

status settings_store::apply_json(std::string_view json_text, const std::string& file_name) {
    json doc = json::parse(json_text, nullptr, false);
    if (doc.is_discarded())
        return status::failure(file_name + ": to nie jest poprawny plik ustawień");
    if (!doc.is_object())
        return status::failure(file_name + ": to nie jest poprawny plik ustawień");

    // Check every entry first, so a damaged file changes nothing.
    std::vector<std::pair<std::string, setting_value>> read;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto v = read_entry(it.key(), it.value());
        if (!v) return status::failure(file_name + ": " + v.message());
        if (const auto* old = find(it.key()); old && old->type != v->type) {
            return status::failure(file_name + ": \"" + it.key() + "\" ma wartość typu " +
                                   std::string(type_name(v->type)) + ", oczekiwano typu " +
                                   std::string(type_name(old->type)));
        }
        read.emplace_back(it.key(), std::move(*v));
    }
    for (auto& [name, v] : read) vars_[name] = std::move(v);
    return status::success();
}

status settings_store::restore(const std::string& path) {
    auto bytes = read_file(path);
    if (!bytes) return status::failure(bytes.message());
    return apply_json(*bytes, path);
}

}  // namespace orb::shell
