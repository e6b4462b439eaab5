// CHECK_SYS: the whole structure verification of the data folder. It closes
// the open work screen and every table (close_work_areas), opens the
// container CEN.db exclusively (creating it, and taking in the dBase files of
// an older data folder, when it is missing),
// brings every table into line with the catalogue, rebuilds all index tags
// in up to five passes (another pass only while the error handler flags
// rep_this) and saves the ver_ group into VERSION.MEM after each pass.
//
// When the container is missing or empty (0 bytes) in a folder whose
// VERSION.MEM shows that it was verified before, the data it held is lost:
// it warns with container_lost_text and asks (UWAGA, Yes/No) before a new,
// empty container is made; anything but Yes stops with nothing changed.
//
// When another copy of the program holds the container, it says so through
// the notifier and stops without changing anything. When the old tables
// cannot be taken into a new container, the new container is removed again,
// so the next run starts afresh; the old files are never touched.
//
// The answer is true when the run went through and every table and tag is
// in line; false when it stopped or left something as it was (the notifier
// has said what). After the run no table is open and glob_open is restored.
#pragma once

#include "shell/context.h"

namespace orb::shell {

inline constexpr const char* check_sys_busy_text =
    "Weryfikacja struktury wymaga wyłącznego dostępu do danych, a folder danych jest używany "
    "przez inną kopię programu. Zamknij ją i uruchom weryfikację ponownie.";

inline constexpr const char* container_lost_text =
    "Brak kontenera danych CEN.db albo plik jest pusty, choć ten folder danych był już "
    "zweryfikowany (VERSION.MEM): dane tabel mogły zostać utracone. Odtwórz je z kopii "
    "zapasowej, jeśli ją masz.\n\nCzy utworzyć nowy, pusty kontener danych?";

bool CHECK_SYS(context& ctx);

}  // namespace orb::shell
