// Real web peers for the rate-table tests, on 127.0.0.1 and a free port:
//  - http_server: Debian's /usr/bin/python3 with its http.server (HTTP/1.1, so
//    connections stay open between found documents) serving a folder the
//    test fills. Started by the constructor (which throws when it does not
//    come up), killed and waited for by the destructor.
//  - silent_listener: accepts connections and never answers, for the watch
//    that bounds every request.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace orb::test {

class http_server {
  public:
    http_server();
    ~http_server();
    http_server(const http_server&) = delete;
    http_server& operator=(const http_server&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The folder served as "/".
    const temp_dir& root() const { return root_; }
    // Writes a document under "/Kursy/xml/".
    void put_table(const std::string& name, const std::string& bytes) const;
    // The request lines the server logged so far ("GET /Kursy/xml/... HTTP/1.1"),
    // in order.
    std::vector<std::string> requests() const;
    void stop();

  private:
    temp_dir root_;
    temp_dir logs_;
    pid_t pid_ = -1;
    int port_ = 0;
};

class silent_listener {
  public:
    silent_listener();
    ~silent_listener();
    silent_listener(const silent_listener&) = delete;
    silent_listener& operator=(const silent_listener&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_.load(); }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then closed).
int closed_port();

}  // namespace orb::test
