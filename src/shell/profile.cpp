// The customer profile: reading the supplier's source form, the two files in
// the data folder, and the text `profile show` prints.
#include "shell/profile.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/folder_paths.h"
#include "shell/password_hash.h"

namespace orb::shell {

using nlohmann::json;

namespace {

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string join(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// Reads the JSON object fields of one document into a profile; the same rules
// hold for the supplier's source form (plain passwords, hashed here) and for
// the stored file (hashes only). Failures say which field is wrong.
class reader {
  public:
    explicit reader(bool source) : source_(source) {}

    status read(const json& doc, customer_profile& p) {
        if (!doc.is_object()) return fail("", "obiekt JSON oczekiwany");
        static const std::set<std::string> source_keys = {"customer_number", "supplier_lines",
                                                          "customer_lines",  "ftp",
                                                          "operators",       "command_password"};
        static const std::set<std::string> stored_keys = {
            "format", "customer_number", "supplier_lines",       "customer_lines",
            "ftp",    "operators",       "command_password_hash"};
        if (!only_keys(doc, source_ ? source_keys : stored_keys, "")) return error_;

        if (!doc.contains("customer_number")) return fail("customer_number", "brak pola");
        const json& nr = doc["customer_number"];
        if (!nr.is_number_integer()) return fail("customer_number", "liczba całkowita oczekiwana");
        // An unsigned number past the signed range would read back negative:
        // it is out of range as it stands, and the message shows it as given.
        const bool huge = nr.is_number_unsigned() && nr.get<unsigned long long>() > max_user_nr;
        long long n = huge ? 0 : nr.get<long long>();
        if (huge || n < 1 || n > max_user_nr) {
            return fail("customer_number",
                        "numer klienta " + nr.dump() + " poza zakresem 1..999999");
        }
        p.glob_user_nr = int(n);

        std::array<std::string, 3> supplier;
        if (!lines(doc, "supplier_lines", supplier.data(), 3)) return error_;
        p.glob_adr1 = supplier[0];
        p.glob_adr2 = supplier[1];
        p.glob_adr3 = supplier[2];
        if (!lines(doc, "customer_lines", p.caption.data(), 4)) return error_;

        if (doc.contains("ftp") && !ftp(doc["ftp"], p)) return error_;
        if (doc.contains("operators") && !operators(doc["operators"], p)) return error_;

        const char* cmd = source_ ? "command_password" : "command_password_hash";
        std::string c;
        if (!text(doc, cmd, c, source_ ? profile_line_width : 200, false)) return error_;
        if (source_) {
            p.command_password_hash = hash_password(c);
        } else if (!c.empty() && !is_password_hash(c)) {
            return fail(cmd, "niepoprawny skrót hasła");
        } else {
            p.command_password_hash = c;
        }
        return status::success();
    }

  private:
    status fail(const std::string& field, const std::string& why) {
        error_ = status::failure(field.empty() ? why : "pole \"" + field + "\": " + why);
        return error_;
    }

    // The same failure for the checks that answer true/false; the reason
    // stays in error_ for the caller to return.
    bool bad(const std::string& field, const std::string& why) { return fail(field, why).ok(); }

    bool only_keys(const json& obj, const std::set<std::string>& keys, const std::string& where) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (!keys.count(it.key())) {
                return bad(where + it.key(), "nieznane pole");
            }
        }
        return true;
    }

    // An optional text field; trimmed unless keep_blanks; at most width characters.
    bool text(const json& obj, const std::string& key, std::string& out, int width,
              bool keep_blanks, const std::string& where = "") {
        out.clear();
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_string()) return bad(where + key, "tekst oczekiwany");
        out = keep_blanks ? v.get<std::string>() : trim(v.get<std::string>());
        if (utf8_length(out) > size_t(width)) {
            return bad(where + key, "ponad " + std::to_string(width) + " znaków");
        }
        return true;
    }

    bool number(const json& obj, const std::string& key, int& out, int lo, int hi,
                const std::string& where) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number_integer()) return bad(where + key, "liczba całkowita oczekiwana");
        long long n = v.get<long long>();
        if (n < lo || n > hi) {
            return bad(where + key,
                       "poza zakresem " + std::to_string(lo) + ".." + std::to_string(hi));
        }
        out = int(n);
        return true;
    }

    bool lines(const json& doc, const std::string& key, std::string* out, size_t count) {
        if (!doc.contains(key)) return true;
        const json& arr = doc[key];
        if (!arr.is_array()) return bad(key, "lista tekstów oczekiwana");
        if (arr.size() > count) {
            return bad(key, "najwyżej " + std::to_string(count) + " linie");
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            std::string name = key + "[" + std::to_string(i) + "]";
            if (!arr[i].is_string()) return bad(name, "tekst oczekiwany");
            out[i] = trim(arr[i].get<std::string>());
            if (utf8_length(out[i]) > size_t(profile_line_width)) {
                return bad(name, "ponad " + std::to_string(profile_line_width) + " znaków");
            }
        }
        return true;
    }

    bool ftp(const json& f, customer_profile& p) {
        if (!f.is_object()) return bad("ftp", "obiekt oczekiwany");
        std::set<std::string> keys = {"host", "port",    "folder",          "user",
                                      "tls",  "ca_file", "connect_timeout", "stall_timeout"};
        if (source_) keys.insert("password");
        if (!only_keys(f, keys, "ftp.")) return false;
        if (!text(f, "host", p.glob_host, profile_line_width, false, "ftp.")) return false;
        if (!number(f, "port", p.ftp_port, 1, 65535, "ftp.")) return false;
        if (!text(f, "folder", p.glob_fol, profile_line_width, false, "ftp.")) return false;
        if (!p.glob_fol.empty() && p.glob_fol.back() != '/') {
            return bad("ftp.folder", "folder musi kończyć się znakiem \"/\"");
        }
        if (!text(f, "user", p.glob_usr, profile_line_width, false, "ftp.")) return false;
        if (source_ && !text(f, "password", p.glob_pwd, profile_line_width, true, "ftp.")) {
            return false;
        }
        if (f.contains("tls")) {
            if (!f["tls"].is_boolean()) return bad("ftp.tls", "true albo false oczekiwane");
            p.ftp_tls = f["tls"].get<bool>();
        }
        if (!text(f, "ca_file", p.ftp_ca_file, 4096, false, "ftp.")) return false;
        if (!number(f, "connect_timeout", p.ftp_connect_timeout, 1, 600, "ftp.")) return false;
        if (!number(f, "stall_timeout", p.ftp_stall_timeout, 1, 3600, "ftp.")) return false;
        return true;
    }

    bool operators(const json& ops, customer_profile& p) {
        if (!ops.is_array()) return bad("operators", "lista oczekiwana");
        if (ops.size() > p.tbh.size()) return bad("operators", "najwyżej 5 operatorów");
        std::set<std::string> codes;
        for (size_t i = 0; i < ops.size(); ++i) {
            std::string where = "operators[" + std::to_string(i) + "].";
            const json& o = ops[i];
            if (!o.is_object())
                return bad("operators[" + std::to_string(i) + "]", "obiekt oczekiwany");
            const char* pw = source_ ? "password" : "password_hash";
            if (!only_keys(o, {"code", pw, "first_name", "surname"}, where)) return false;
            operator_account& a = p.tbh[i];
            std::string pass;
            if (!text(o, "code", a.code, login_code_width, false, where) ||
                !text(o, pw, pass, source_ ? login_password_width : 200, false, where) ||
                !text(o, "first_name", a.first_name, first_name_width, false, where) ||
                !text(o, "surname", a.surname, surname_width, false, where)) {
                return false;
            }
            if (source_) {
                a.password_hash = hash_password(pass);
            } else if (!pass.empty() && !is_password_hash(pass)) {
                return bad(where + pw, "niepoprawny skrót hasła");
            } else {
                a.password_hash = pass;
            }
            if (a.empty()) continue;  // a row not in use
            if (a.code.empty()) return bad(where + "code", "brak kodu operatora");
            if (!codes.insert(upper(a.code)).second) {
                return bad(where + "code", "kod " + a.code + " powtórzony");
            }
        }
        return true;
    }

    bool source_;
    status error_ = status::success();
};

}  // namespace

void build_caption_lines(customer_profile& p) {
    p.line_adr1 = trim(p.caption[0]) + " " + trim(p.caption[1]);
    p.line_adr2 = trim(p.caption[2]);
    p.line_adr3 = trim(p.caption[3]);
}

result<customer_profile> profile_from_source(std::string_view json_text) {
    json doc = json::parse(json_text, nullptr, false);
    if (doc.is_discarded()) return status::failure("plik źródłowy profilu: niepoprawny JSON");
    customer_profile p;
    status st = reader(true).read(doc, p);
    if (!st) return status::failure("plik źródłowy profilu: " + st.message());
    build_caption_lines(p);
    return p;
}

result<customer_profile> profile_from_stored(std::string_view json_text) {
    json doc = json::parse(json_text, nullptr, false);
    if (doc.is_discarded()) return status::failure("niepoprawny JSON");
    customer_profile p;
    if (status st = reader(false).read(doc, p); !st) return st;
    build_caption_lines(p);
    return p;
}

status save_profile(const std::string& data_dir, const customer_profile& p) {
    json doc = json::object();
    doc["format"] = 1;
    doc["customer_number"] = p.glob_user_nr;
    doc["supplier_lines"] = {p.glob_adr1, p.glob_adr2, p.glob_adr3};
    doc["customer_lines"] = {p.caption[0], p.caption[1], p.caption[2], p.caption[3]};
    doc["ftp"] = {{"host", p.glob_host},
                  {"port", p.ftp_port},
                  {"folder", p.glob_fol},
                  {"user", p.glob_usr},
                  {"tls", p.ftp_tls},
                  {"ca_file", path_in_folder(data_dir, p.ftp_ca_file)},
                  {"connect_timeout", p.ftp_connect_timeout},
                  {"stall_timeout", p.ftp_stall_timeout}};
    json ops = json::array();
    for (const auto& a : p.tbh) {
        ops.push_back({{"code", a.code},
                       {"password_hash", a.password_hash},
                       {"first_name", a.first_name},
                       {"surname", a.surname}});
    }
    doc["operators"] = std::move(ops);
    doc["command_password_hash"] = p.command_password_hash;

    json secret = {{"password", p.glob_pwd}};
    auto dump = [](const json& j) {
        return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    };
    // The secret first: a profile never names an FTP password file that is missing.
    status st = write_file_atomic(join(data_dir, profile_ftp_file), dump(secret), 0600);
    if (!st) return st;
    // The profile holds the operators' password hashes: owner-only as well.
    return write_file_atomic(join(data_dir, profile_file), dump(doc), 0600);
}

result<customer_profile> load_profile(const std::string& data_dir) {
    std::string path = join(data_dir, profile_file);
    std::string secret_path = join(data_dir, profile_ftp_file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return status::failure("Brak profilu klienta: nie ma pliku " + path + ".");
    }
    auto bytes = read_file(path);
    if (!bytes) return status::failure("Profil klienta " + path + " jest nieczytelny.");
    auto stored = profile_from_stored(*bytes);
    if (!stored) {
        return status::failure("Profil klienta " + path + " jest uszkodzony: " + stored.message() +
                               ".");
    }
    customer_profile p = std::move(*stored);

    if (!std::filesystem::exists(secret_path, ec)) {
        return status::failure("Brak pliku hasła FTP profilu klienta: " + secret_path + ".");
    }
    auto secret_bytes = read_file(secret_path);
    json secret = secret_bytes ? json::parse(*secret_bytes, nullptr, false) : json();
    if (!secret_bytes || secret.is_discarded() || !secret.is_object() ||
        !secret.contains("password") || !secret["password"].is_string()) {
        return status::failure("Plik hasła FTP " + secret_path + " jest uszkodzony.");
    }
    p.glob_pwd = secret["password"].get<std::string>();
    p.ftp_ca_file = path_from_folder(data_dir, p.ftp_ca_file);
    build_caption_lines(p);
    return p;
}

std::string profile_show_text(const customer_profile& p) {
    auto nr = std::to_string(p.glob_user_nr);
    if (nr.size() < 6) nr = std::string(6 - nr.size(), '0') + nr;
    auto set = [](bool b) { return std::string(b ? "set" : "not set"); };
    std::string s;
    s += "customer_number: " + nr + "\n";
    s += "supplier_line_1: " + p.glob_adr1 + "\n";
    s += "supplier_line_2: " + p.glob_adr2 + "\n";
    s += "supplier_line_3: " + p.glob_adr3 + "\n";
    for (size_t i = 0; i < p.caption.size(); ++i) {
        s += "customer_line_" + std::to_string(i + 1) + ": " + p.caption[i] + "\n";
    }
    s += "line_adr1: " + p.line_adr1 + "\n";
    s += "line_adr2: " + p.line_adr2 + "\n";
    s += "line_adr3: " + p.line_adr3 + "\n";
    s += "ftp_host: " + p.glob_host + "\n";
    s += "ftp_port: " + std::to_string(p.ftp_port) + "\n";
    s += "ftp_folder: " + p.glob_fol + "\n";
    s += "ftp_user: " + p.glob_usr + "\n";
    s += "ftp_password: " + set(!p.glob_pwd.empty()) + "\n";
    s += std::string("ftp_tls: ") + (p.ftp_tls ? "true" : "false") + "\n";
    if (!p.ftp_ca_file.empty()) s += "ftp_ca_file: " + p.ftp_ca_file + "\n";
    s += "ftp_connect_timeout: " + std::to_string(p.ftp_connect_timeout) + "\n";
    s += "ftp_stall_timeout: " + std::to_string(p.ftp_stall_timeout) + "\n";
    for (size_t i = 0; i < p.tbh.size(); ++i) {
        const auto& a = p.tbh[i];
        if (a.empty()) continue;
        s += "operator_" + std::to_string(i + 1) + ": " + a.code + "\t" + a.first_name + "\t" +
             a.surname + "\tpassword: " + set(!a.password_hash.empty()) + "\n";
    }
    s += "command_password: " + set(!p.command_password_hash.empty()) + "\n";
    return s;
}

}  // namespace orb::shell
