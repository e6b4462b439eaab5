#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "support/python_process.h"

namespace orb::test {

namespace {
// python3's http.server on a free port of 127.0.0.1, speaking HTTP/1.1 (a
// connection stays open after a found document) and sending without delay
// (with Nagle's algorithm each document would wait for the peer's delayed
// acknowledgement).
constexpr const char* k_server =
    "import functools, http.server as h, sys; R = h.SimpleHTTPRequestHandler; R.protocol_version = "
    "'HTTP/1.1'; R.disable_nagle_algorithm = True; s = h.ThreadingHTTPServer(('127.0.0.1', 0), "
    "functools.partial(R, directory=sys.argv[1])); print('Serving HTTP on 127.0.0.1 port', "
    "s.server_address[1], flush=True); s.serve_forever()";
}  // namespace

http_server::http_server() {
    python_start started =
        start_python("http_server", {"-c", k_server, root_.str()}, logs_.str() + "/log");
    pid_ = started.pid;
    // "Serving HTTP on 127.0.0.1 port 43567 (http://127.0.0.1:43567/) ..."
    const std::string& line = started.first_line;
    const size_t at = line.find(" port ");
    port_ = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
    if (port_ <= 0) {
        stop();
        throw std::runtime_error("http_server: the server did not start: " + line);
    }
}

void http_server::put_table(const std::string& name, const std::string& bytes) const {
    root_.write("Kursy/xml/" + name, bytes);
}

std::vector<std::string> http_server::requests() const {
    std::vector<std::string> out;
    std::istringstream in(temp_dir::read(logs_.path() / "log"));
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('"');
        const size_t b = a == std::string::npos ? a : line.find('"', a + 1);
        if (b != std::string::npos) out.push_back(line.substr(a + 1, b - a - 1));
    }
    return out;
}

void http_server::stop() {
    kill_python(pid_);
}

http_server::~http_server() {
    stop();
}

namespace {

int bound_socket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

silent_listener::silent_listener() {
    fd_ = bound_socket(port_);
    if (::listen(fd_, 16) != 0) {
        ::close(fd_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) {
                held_.push_back(c);  // held open, never read or answered
                ++accepted_;
            }
        }
    });
}

silent_listener::~silent_listener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : held_) ::close(c);
    ::close(fd_);
}

int closed_port() {
    int port = 0;
    const int fd = bound_socket(port);
    ::close(fd);
    return port;
}

}  // namespace orb::test
