// The transfer operations and the connection probe against a real FTP server
// (pyftpdlib on 127.0.0.1), including servers that refuse, are not there, or
// stop answering.
#include "transfer/ftp_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "support/recording_notifier.h"
#include "transfer/ftp_dir.h"
#include "transfer/ftp_fixture.h"

namespace orb::transfer {
namespace {

using test::config_for;
using test::ftp_server;
using test::names_in;
using test::recording_notifier;
using test::temp_dir;

std::vector<std::string> wait_texts(const recording_notifier& n) {
    std::vector<std::string> out;
    for (const auto& c : n.calls)
        if (c.kind == "wait") out.push_back(c.text);
    return out;
}

TEST(ftp_get, replaces_an_existing_local_file_and_leaves_no_temporary_file) {
    ftp_server srv;
    srv.home().write("kat/a.dbf", std::string("\x03\x00\x01new\r\n\x1a", 9));
    temp_dir local;
    const auto target = local.write("import/a.dbf", "old content that is longer");
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    ASSERT_TRUE(ftp.FtpGet("  kat/a.dbf ", " " + target.string() + " ", 2));
    EXPECT_EQ(temp_dir::read(target), std::string("\x03\x00\x01new\r\n\x1a", 9));
    EXPECT_EQ(names_in(target.parent_path()), std::vector<std::string>{"a.dbf"});
    EXPECT_EQ(wait_texts(note),
              (std::vector<std::string>{"Transfer pliku: kat/a.dbf do: " + target.string() + "...",
                                        "Gotowe..."}));
    EXPECT_TRUE(note.messages().empty());
    EXPECT_FALSE(ftp.hopen);  // every handle closed on return

    // A remote name from the server's root (the profile's folder is "/kat/").
    srv.home().write("kat/b.dbf", "from the root");
    ASSERT_TRUE(ftp.FtpGet("/kat/b.dbf", target.string(), 2));
    EXPECT_EQ(temp_dir::read(target), "from the root");
}

TEST(ftp_get, transfer_type_selects_text_or_binary) {
    ftp_server srv;
    srv.home().write("t.xml", "a\r\nb\r\n");
    struct {
        int type;
        const char* want;
    } cases[] = {{1, "a\nb\n"}, {2, "a\r\nb\r\n"}};  // text arrives with local line ends
    for (const auto& c : cases) {
        temp_dir local;
        recording_notifier note;
        ftp_client ftp(config_for(srv), note);
        ASSERT_TRUE(ftp.FtpGet("t.xml", (local.path() / "t.xml").string(), c.type));
        EXPECT_EQ(temp_dir::read(local.path() / "t.xml"), c.want) << c.type;
    }
}

TEST(ftp_get, failed_download_keeps_the_old_local_file) {
    ftp_server srv;
    temp_dir local;
    const auto target = local.write("a.dbf", "old");
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    EXPECT_FALSE(ftp.FtpGet("kat/missing.dbf", target.string(), 2));
    EXPECT_EQ(temp_dir::read(target), "old");
    EXPECT_EQ(names_in(local.path()), std::vector<std::string>{"a.dbf"});
    EXPECT_EQ(note.current_wait, "Nie można pobrać wskazanego pliku...");
    EXPECT_TRUE(note.messages().empty());
    // A local folder that does not exist fails the same way.
    EXPECT_FALSE(ftp.FtpGet("kat/missing.dbf", (local.path() / "no/such/a.dbf").string(), 2));
}

TEST(ftp_put, stores_the_file_under_its_final_name_only) {
    for (const bool no_rename : {false, true}) {
        ftp_server srv({.no_rename = no_rename});
        srv.home().write("kat/000123/old.zmc", "x");
        srv.home().write("kat/000123/o.zmc", "previous version");
        temp_dir local;
        const auto src = local.write("temp/o.zmc", "<xml>order</xml>\n");
        recording_notifier note;
        ftp_client ftp(config_for(srv), note);
        ASSERT_TRUE(ftp.FtpPut(src.string(), "kat/000123/o.zmc", 1)) << no_rename;
        EXPECT_EQ(temp_dir::read(srv.home().path() / "kat/000123/o.zmc"), "<xml>order</xml>\n");
        EXPECT_EQ(names_in(srv.home().path() / "kat/000123"),
                  (std::vector<std::string>{"o.zmc", "old.zmc"}))
            << no_rename;
        ASSERT_EQ(note.messages().size(), 1u);
        EXPECT_EQ(note.messages()[0].text, src.string() + " transfer zakończony.");
        EXPECT_EQ(note.messages()[0].timeout_ms, 2000);
        EXPECT_EQ(note.calls.front().text, "transfer danych, czekaj....");
    }
}

TEST(ftp_put, text_type_sends_proper_line_ends_binary_sends_the_bytes) {
    ftp_server srv;  // stores a text upload with the line ends of its own system
    struct {
        const char* content;
        int type;
        const char* stored;
    } cases[] = {
        {"x\r\ny\r\n", 1, "x\ny\n"},
        {"x\ny\n", 1, "x\ny\n"},
        {"x\r\ny\r\n", 2, "x\r\ny\r\n"},
    };
    temp_dir local;
    for (const auto& c : cases) {
        const auto src = local.write("t.xml", c.content);
        recording_notifier note;
        ASSERT_TRUE(ftp_client(config_for(srv), note).FtpPut(src.string(), "t.xml", c.type));
        EXPECT_EQ(temp_dir::read(srv.home().path() / "t.xml"), c.stored) << c.type;
    }
}

TEST(ftp_put, an_upload_that_breaks_leaves_the_old_remote_file_whole) {
    ftp_server srv({.throttle = 200000});
    srv.home().write("kat/o.zmc", "previous version");
    temp_dir local;
    const auto src = local.write("o.zmc", std::string(4'000'000, 'z'));
    recording_notifier note;
    bool ok = true;
    std::thread upload([&] {
        ftp_client ftp(config_for(srv), note);
        ok = ftp.FtpPut(src.string(), "kat/o.zmc", 2);
    });
    // Once the data is arriving, the server dies in the middle of it.
    const auto part = srv.home().path() / "kat/o.zmc.part";
    const auto arriving = [&] {
        std::error_code ec;
        const auto n = std::filesystem::file_size(part, ec);
        return !ec && n > 0;
    };
    for (int i = 0; i < 500 && !arriving(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool started = arriving();
    srv.stop();
    upload.join();
    ASSERT_TRUE(started) << "the upload never started";
    EXPECT_FALSE(ok);
    EXPECT_EQ(temp_dir::read(srv.home().path() / "kat/o.zmc"), "previous version");
    EXPECT_TRUE(note.messages().empty());
}

TEST(ftp_put, failures_store_nothing_and_show_nothing) {
    ftp_server srv;
    temp_dir local;
    const auto src = local.write("o.zmc", "data");
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    EXPECT_FALSE(ftp.FtpPut(src.string(), "no_such_folder/o.zmc", 1));
    EXPECT_FALSE(ftp.FtpPut((local.path() / "missing.zmc").string(), "o.zmc", 1));
    EXPECT_FALSE(ftp.FtpPut(src.string(), "o.zmc\r\nDELE x", 1));
    EXPECT_TRUE(names_in(srv.home().path()).empty());
    EXPECT_TRUE(note.messages().empty());
}

TEST(ftp_delete, deletes_a_file_and_fails_quietly_on_a_missing_one) {
    ftp_server srv;
    srv.home().write("kat/000123/a.zmp", "x");
    srv.home().write("kat/000123/b.zmp", "y");
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    EXPECT_TRUE(ftp.FptDelete("kat/000123/a.zmp"));
    EXPECT_EQ(names_in(srv.home().path() / "kat/000123"), std::vector<std::string>{"b.zmp"});
    EXPECT_FALSE(ftp.FptDelete("kat/000123/a.zmp"));
    EXPECT_FALSE(ftp.FptDelete("kat/nowhere/b.zmp"));
    EXPECT_TRUE(note.calls.empty());
}

TEST(ftp_create_dir, creates_the_folder_and_ignores_failure) {
    ftp_server srv;
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    EXPECT_TRUE(ftp.FtpCreateDir("kat/"));
    EXPECT_TRUE(std::filesystem::is_directory(srv.home().path() / "kat"));
    EXPECT_TRUE(ftp.FtpCreateDir("kat"));             // exists already: ignored
    EXPECT_TRUE(ftp.FtpCreateDir("missing/deeper"));  // parent missing: ignored
    EXPECT_TRUE(note.calls.empty());
}

TEST(ftp_probe, reports_a_reachable_server) {
    ftp_server srv;
    recording_notifier note;
    ftp_client ftp(config_for(srv), note);
    EXPECT_TRUE(ftp.connection_probe());
    EXPECT_EQ(wait_texts(note),
              (std::vector<std::string>{"Nawiązywanie połączenia...", "Połączenie dostępne..."}));
    EXPECT_TRUE(note.messages().empty());
}

// What each operation answers and shows when the server cannot be used.
struct refused_case {
    const char* name;
    std::function<bool(ftp_client&, const std::string& local)> run;
    bool result;
    const char* message;  // "" = no message box; otherwise text + the host
    bool host_in_text;
};

const refused_case refused_cases[] = {
    {"FtpGet", [](ftp_client& f, const std::string& l) { return f.FtpGet("a.dbf", l, 2); }, false,
     "Brak połączenia z serwerem: ", true},
    {"FtpPut", [](ftp_client& f, const std::string& l) { return f.FtpPut(l, "a.dbf", 2); }, false,
     "Brak dostępu do serwera: ", true},
    {"FptDelete", [](ftp_client& f, const std::string&) { return f.FptDelete("a.dbf"); }, false, "",
     false},
    {"FtpCreateDir", [](ftp_client& f, const std::string&) { return f.FtpCreateDir("kat"); }, true,
     "Brak dostępu do serwera FTP...", false},
    {"probe", [](ftp_client& f, const std::string&) { return f.connection_probe(); }, false,
     "Nie można nawiązać połączenia z serwerem...", false},
};

// cause: a part of the cause every failed operation gives (in its box's
// detail when it shows one).
void expect_refusals(const ftp_config& cfg, const std::string& what, const std::string& cause) {
    temp_dir local;
    const auto file = local.write("a.dbf", "old");
    for (const auto& c : refused_cases) {
        recording_notifier note;
        ftp_client ftp(cfg, note);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.run(ftp, file.string()), c.result) << what << " " << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(12)) << what << " " << c.name;
        const auto boxes = note.messages();
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(boxes.empty()) << what << " " << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << what << " " << c.name;
            EXPECT_EQ(boxes[0].title, "Nic z tego...");
            EXPECT_EQ(boxes[0].text, std::string(c.message) + (c.host_in_text ? cfg.host : ""));
            EXPECT_EQ(boxes[0].timeout_ms, 4000);
            EXPECT_EQ(boxes[0].detail.source, "ftp");
            EXPECT_EQ(boxes[0].detail.text, ftp.last_failure().cause);
        }
        EXPECT_TRUE(ftp.last_failure().failed) << what << " " << c.name;
        EXPECT_EQ(ftp.last_failure().shown, !boxes.empty()) << what << " " << c.name;
        EXPECT_NE(ftp.last_failure().cause.find(cause), std::string::npos)
            << what << " " << c.name << ": " << ftp.last_failure().cause;
        EXPECT_EQ(ftp.last_failure().cause.find(cfg.password), std::string::npos);
        for (const auto& call : note.calls)
            EXPECT_EQ(call.text.find(cfg.password), std::string::npos) << call.text;
        EXPECT_FALSE(ftp.hopen) << what << " " << c.name;
    }
    EXPECT_EQ(temp_dir::read(file), "old");
    std::string scan_cause;
    EXPECT_EQ(TftpDir::make(cfg, "", "*", nullptr, &scan_cause), nullptr) << what;
    EXPECT_NE(scan_cause.find(cause), std::string::npos) << what << ": " << scan_cause;
}

TEST(ftp_refused, wrong_password) {
    ftp_server srv;
    srv.home().write("a.dbf", "server copy");
    auto cfg = config_for(srv);
    cfg.password = "wrong-password";
    expect_refusals(cfg, "wrong password", "odrzucił logowanie");
}

TEST(ftp_refused, server_not_there) {
    // A port held by a socket that never listens: connections are refused,
    // and no other test's server can take the port meanwhile.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ftp_config cfg;
    cfg.host = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    cfg.user = ftp_server::user;
    cfg.password = ftp_server::password;
    cfg.connect_timeout_s = 3;
    cfg.stall_timeout_s = 3;
    expect_refusals(cfg, "no server", "odmówił połączenia");
    ::close(sock);
}

TEST(ftp_refused, host_that_is_not_a_host_name) {
    ftp_server srv;
    auto cfg = config_for(srv);
    cfg.host = "evil@127.0.0.1:" + std::to_string(srv.port());
    expect_refusals(cfg, "bad host", "jest nieprawidłowa");
}

TEST(ftp_refused, server_that_accepts_and_never_answers) {
    ftp_server silent({.silent = true});
    auto cfg = config_for(silent);
    cfg.connect_timeout_s = 1;
    expect_refusals(cfg, "silent server", "nie odpowiedział w wyznaczonym czasie");
}

// A machine where the library cannot be set up.
class no_library_client : public ftp_client {
  public:
    using ftp_client::ftp_client;

  protected:
    std::unique_ptr<curl_session> open_session() override { return nullptr; }
};

TEST(ftp_no_library, every_operation_says_so_and_fails) {
    ftp_server srv;
    temp_dir local;
    const auto file = local.write("a.dbf", "old");
    struct {
        const char* name;
        std::function<bool(ftp_client&)> run;
        const char* message;
    } cases[] = {
        {"FtpGet", [&](ftp_client& f) { return f.FtpGet("a.dbf", file.string(), 2); },
         "Brak dostępu do biblioteki WinInet.Dll..."},
        {"FtpPut", [&](ftp_client& f) { return f.FtpPut(file.string(), "a.dbf", 2); },
         "Brak dostępu do biblioteki WinInet.Dll"},
        {"FptDelete", [](ftp_client& f) { return f.FptDelete("a.dbf"); },
         "Brak dostępu do biblioteki WinInet.Dll"},
        {"FtpCreateDir", [](ftp_client& f) { return f.FtpCreateDir("kat"); },
         "Brak dostępu do biblioteki WinInet.DLL..."},
        {"probe", [](ftp_client& f) { return f.connection_probe(); },
         "Nie można nawiązać połączenia z internetem..."},
    };
    for (const auto& c : cases) {
        recording_notifier note;
        no_library_client ftp(config_for(srv), note);
        EXPECT_FALSE(c.run(ftp)) << c.name;
        const auto boxes = note.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].title, "Nic z tego...") << c.name;
        EXPECT_EQ(boxes[0].text, c.message) << c.name;
        EXPECT_EQ(boxes[0].timeout_ms, 4000) << c.name;
    }
    EXPECT_EQ(temp_dir::read(file), "old");
    EXPECT_TRUE(test::names_in(srv.home().path()).empty());
}

TEST(ftp_timeout, a_download_that_stalls_is_given_up_and_keeps_the_local_file) {
    ftp_server srv({.stall_name = "stall.dbf"});
    srv.home().write("stall.dbf", "never sent");
    temp_dir local;
    const auto target = local.write("stall.dbf", "old");
    recording_notifier note;
    auto cfg = config_for(srv);
    cfg.stall_timeout_s = 2;
    ftp_client ftp(cfg, note);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ftp.FtpGet("stall.dbf", target.string(), 2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(temp_dir::read(target), "old");
    EXPECT_EQ(names_in(local.path()), std::vector<std::string>{"stall.dbf"});
}

// Login, transfers and listings run over explicit TLS with the server's
// certificate checked.
TEST(ftp_tls, explicit_tls_when_the_profile_asks_for_it) {
    ftp_server srv({.tls = true});
    srv.home().write("a.xml", "<a/>");
    temp_dir local;
    auto cfg = config_for(srv);
    cfg.tls = true;
    cfg.ca_file = srv.ca_file();
    recording_notifier note;
    ftp_client ftp(cfg, note);
    EXPECT_TRUE(ftp.connection_probe());
    ASSERT_TRUE(ftp.FtpGet("a.xml", (local.path() / "a.xml").string(), 2));
    EXPECT_EQ(temp_dir::read(local.path() / "a.xml"), "<a/>");
    ASSERT_TRUE(ftp.FtpPut((local.path() / "a.xml").string(), "b.xml", 2));
    EXPECT_EQ(temp_dir::read(srv.home().path() / "b.xml"), "<a/>");
    auto dir = TftpDir::make(cfg, "", "*.xml");
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    EXPECT_EQ(dir->csResult.size(), 2u);
    EXPECT_TRUE(ftp.FptDelete("b.xml"));

    // A server whose certificate we do not trust is refused: here we trust
    // another server's certificate only.
    ftp_server other({.tls = true});
    auto untrusted = cfg;
    untrusted.ca_file = other.ca_file();
    ftp_client refused(untrusted, note);
    EXPECT_FALSE(refused.connection_probe());
    EXPECT_NE(refused.last_failure().cause.find("TLS"), std::string::npos)
        << refused.last_failure().cause;
    // Plain FTP against this server, which requires TLS, cannot log in.
    auto plain = cfg;
    plain.tls = false;
    EXPECT_FALSE(ftp_client(plain, note).connection_probe());
}

TEST(ftp_tls, plain_server_refuses_a_tls_profile) {
    ftp_server srv;
    auto cfg = config_for(srv);
    cfg.tls = true;
    recording_notifier note;
    ftp_client ftp(cfg, note);
    EXPECT_FALSE(ftp.connection_probe());
    EXPECT_NE(ftp.last_failure().cause.find("TLS"), std::string::npos) << ftp.last_failure().cause;
}

TEST(ftp_sessions, two_logins_of_one_user_at_once) {
    ftp_server srv;
    for (int i = 0; i < 4; ++i)
        srv.home().write("kat/f" + std::to_string(i) + ".ans", std::string(200000, 'a' + i));
    // The scanner holds its login while the downloads and deletions log in.
    auto dir = TftpDir::make(config_for(srv), "kat/", "*.ans");
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    ASSERT_EQ(dir->csResult.size(), 4u);
    temp_dir local;
    std::vector<std::thread> workers;
    std::vector<int> ok(4, 0);
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            recording_notifier note;
            ftp_client ftp(config_for(srv), note);
            const std::string name = dir->csResult[i].fpath;
            ok[i] = ftp.FtpGet("kat/" + name, (local.path() / name).string(), 2) &&
                    ftp.FptDelete("kat/" + name);
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(ok, std::vector<int>(4, 1));
    for (int i = 0; i < 4; ++i) {
        const std::string name = "f" + std::to_string(i) + ".ans";
        EXPECT_EQ(temp_dir::read(local.path() / name), std::string(200000, 'a' + i));
    }
    EXPECT_TRUE(names_in(srv.home().path() / "kat").empty());
    // The scanner's own login still works after all that.
    dir->ScanFiles();
    EXPECT_TRUE(dir->csResult.empty());
}

TEST(ftp_log, one_line_per_operation_without_the_password) {
    ftp_server srv;
    srv.home().write("kat/a.dbf", "12345");
    temp_dir data;
    fixed_clock clock({2024, 5, 6, 7, 8, 9});
    recording_notifier note;
    ftp_client ftp(config_for(srv, data.str()), note, &clock);
    const std::string local = (data.path() / "a.dbf").string();
    ASSERT_TRUE(ftp.FtpGet("kat/a.dbf", local, 2));
    ASSERT_TRUE(ftp.FtpPut(local, "kat/b.dbf", 2));
    EXPECT_FALSE(ftp.FptDelete("kat/none.dbf"));
    auto bad = config_for(srv, data.str());
    bad.password = "Zle-haslo-123";
    EXPECT_FALSE(ftp_client(bad, note, &clock).FtpGet("kat/a.dbf", local, 2));
    EXPECT_FALSE(ftp_client(bad, note, &clock).FtpPut(local, "kat/c.dbf", 2));
    const std::string log = temp_dir::read(data.path() / "ftp.log");
    std::vector<std::string> lines;
    for (size_t p = 0, e; (e = log.find('\n', p)) != std::string::npos; p = e + 1)
        lines.push_back(log.substr(p, e - p));
    ASSERT_EQ(lines.size(), 5u) << log;
    EXPECT_EQ(lines[0], "2024.05.06 07:08:09\tGET\tkat/a.dbf\t" + local + "\tok\t5");
    EXPECT_EQ(lines[1], "2024.05.06 07:08:09\tPUT\tkat/b.dbf\t" + local + "\tok\t5");
    EXPECT_EQ(lines[2].rfind("2024.05.06 07:08:09\tDELETE\tkat/none.dbf\t\tfailed: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("2024.05.06 07:08:09\tGET\tkat/a.dbf\t" + local + "\tfailed: ", 0),
              0u);
    EXPECT_EQ(lines[4].rfind("2024.05.06 07:08:09\tPUT\tkat/c.dbf\t" + local + "\tfailed: ", 0),
              0u);
    EXPECT_GT(lines[4].size(), lines[4].find("failed: ") + 8);  // with the reason
    EXPECT_EQ(log.find(ftp_server::password), std::string::npos);
    EXPECT_EQ(log.find("Zle-haslo-123"), std::string::npos);
}

}  // namespace
}  // namespace orb::transfer
