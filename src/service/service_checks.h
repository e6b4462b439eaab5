// What every service send checks first, and where a refusal puts the
// cursor. A VIN is taken trimmed, in capitals, cut to 20 characters
// (vehicles::register_vin); it must be exactly 17 characters long, with the
// section's own message, and hold only the letters A-Z and digits (the VIN
// also names the file the message travels in).
#pragma once

#include <string>

namespace orb::service {

inline constexpr const char* title_refused = "Nic z tego...";
inline constexpr const char* title_done = "Gotowe...";
inline constexpr const char* title_ask = "Gotowe?";
inline constexpr const char* text_retry = "Spróbuj ponownie...";

// The inspection section's length message, and the other sections'.
inline constexpr const char* vin_length_inspection = "Numer VIN musi mieć 17 znaków...";
inline constexpr const char* vin_length_exact = "Numer VIN musi mieć dokładnie 17 znaków...";
inline constexpr const char* vin_characters = "Numer VIN może zawierać tylko litery i cyfry...";

enum class service_focus { none, vin, zlec_nr, date };

struct service_outcome {
    bool refused = false;     // a check or the question stopped it before anything was stored
    bool registered = false;  // the register or the sales record was written
    bool sent = false;        // the server stored the file
    service_focus focus = service_focus::none;
};

// The refusal's text for a VIN, "" when it passes.
std::string vin_refusal(const std::string& vin, const char* length_text);

}  // namespace orb::service
