// The program's name, version and version date, as the version check, the
// error report and the window title show them.
#pragma once

namespace orb::shell {

inline constexpr const char* ap_name = "Dravel-ORB_TARIF";
inline constexpr const char* ap_ver = "v.1.14";
inline constexpr const char* ap_ver_data = "2012.06.28";

}  // namespace orb::shell
