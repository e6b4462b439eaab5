// A PostgreSQL server of the test's own: a cluster made once per machine
// (initdb into a template folder, under a lock so parallel tests share it),
// copied into a temporary folder and started on a free port of 127.0.0.1,
// stopped and removed when the object goes. PostgreSQL refuses to run as
// root: when the tests run as root the server runs as the user nobody.
//
// available() is false (with the reason in why_not()) when the server
// binaries are not installed or the server does not start; tests then skip
// with that line.
#pragma once

#include <sys/types.h>

#include <string>

namespace orb::test {

class pg_server {
  public:
    pg_server();
    ~pg_server();
    pg_server(const pg_server&) = delete;
    pg_server& operator=(const pg_server&) = delete;

    bool available() const { return pid_ > 0; }
    const std::string& why_not() const { return why_; }
    int port() const { return port_; }
    // A connection string for the database postgres as the cluster's
    // superuser; schema (when not empty) becomes the search path.
    std::string conninfo(const std::string& schema = "") const;
    // Stops the server (fast shutdown) and starts it again on the same port:
    // the connections of running copies break.
    bool restart();

    // The server every test of this process shares, started on first use.
    static pg_server& shared();

  private:
    bool start();
    void stop();

    std::string dir_;
    std::string why_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// The connection string of a schema of its own on the shared server, for
// one test ("" and the reason in *why_not when no server is available).
std::string fresh_pg_schema(std::string* why_not);

}  // namespace orb::test
