// A small result type for expected failures: an operation either succeeds
// (holding a value) or fails with a message meant for the user or the log.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orb {

// Success or a failure with its message. Used where a plain bool would lose
// the reason, for example when reading a damaged file.
class [[nodiscard]] status {
public:
    static status success() { return status(); }
    static status failure(std::string message) { return status(std::move(message)); }

    bool ok() const { return !message_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The failure's message; "" on success.
    const std::string& message() const {
        static const std::string empty;
        return message_ ? *message_ : empty;
    }

private:
    status() = default;
    explicit status(std::string m) : message_(std::move(m)) {}
    std::optional<std::string> message_;
};

// A value or the status of why there is none.
template <class T>
class [[nodiscard]] result {
public:
    result(T value) : value_(std::move(value)), status_(status::success()) {}
    result(status failed) : status_(std::move(failed)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const std::string& message() const { return status_.message(); }
    const status& error() const { return status_; }

private:
    std::optional<T> value_;
    status status_;
};

}  // namespace orb
