# Writes the manual page of a program from its own --help and --version
# text, so the page and the help can never say different things.
#   cmake -DPROGRAM=path -DNAME=orb-tarif-cli -DSUMMARY="..." -DOUT=page.1 -P help_to_man.cmake
# The help's first line ("usage: ...") becomes SYNOPSIS, the rest
# DESCRIPTION, kept as written (no filling); the page is gzipped as Debian
# installs manual pages.
foreach(var PROGRAM NAME SUMMARY OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "help_to_man.cmake needs -D${var}=...")
  endif()
endforeach()

# Test builds run under the sanitizers; a leak report must not become text.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_rc)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE version_rc)
if(NOT help_rc EQUAL 0 OR NOT version_rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help / --version failed")
endif()
string(STRIP "${version}" version)
string(REGEX REPLACE "^[^ ]+ " "" version_number "${version}")

# roff: backslashes doubled, a line starting with "." or "'" guarded.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "\n${help}")
string(REGEX REPLACE "^\n" "" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(FIND "${help}" "\n\n" split)
string(SUBSTRING "${help}" 0 ${split} synopsis)
math(EXPR rest_at "${split} + 2")
string(SUBSTRING "${help}" ${rest_at} -1 description)
string(REGEX REPLACE "^usage: " "" synopsis "${synopsis}")
string(REGEX REPLACE "\n +" "\n.br\n" synopsis "${synopsis}")
string(REGEX REPLACE "\n\n" "\n.sp\n" description "${description}")

string(TOUPPER "${NAME}" upper_name)
file(WRITE ${OUT}.tmp
".TH ${upper_name} 1 \"\" \"${NAME} ${version_number}\" \"User Commands\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH SYNOPSIS
.nf
${synopsis}
.fi
.SH DESCRIPTION
.nf
${description}
.fi
.SH SEE ALSO
The README of the package, /usr/share/doc/orb-tarif/.
")
execute_process(COMMAND gzip -9n -c ${OUT}.tmp OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE gz_rc)
file(REMOVE ${OUT}.tmp)
if(NOT gz_rc EQUAL 0)
  message(FATAL_ERROR "gzip of ${OUT} failed")
endif()
