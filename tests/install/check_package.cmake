# cpack builds the Debian packages: the library, its development files, the tools, the demo and the
# application folder, each holding what it should, installable on any machine, hardened, and clean to
# lintian.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(lib /usr/lib/${multiarch})

# Each package, and files it must hold.
set(expected
  "libstelvan0|${lib}/libstelvan.so.0|/usr/share/doc/libstelvan0/copyright"
  "libstelvan-dev|${lib}/libstelvan.so|${lib}/cmake/Stelvan/StelvanConfig.cmake|/usr/include/stelvan/Stelvan.h"
  "stelvan-tools|/usr/bin/stelvan-labels|/usr/bin/stelvan-merge|/usr/bin/stelvan-sampledb|/usr/share/man/man1/stelvan-labels.1.gz"
  "stelvan-demo|/usr/bin/stelvan-demo|/usr/share/applications/invalid.stelvan.Demo.desktop|/usr/share/metainfo/invalid.stelvan.Demo.metainfo.xml|/usr/share/icons/hicolor/scalable/apps/stelvan.svg"
  "stelvan-data|/usr/share/stelvan/Labels.xml|/usr/share/stelvan/defaults/TPatientLabels.lyt")
set(unpacked ${WORK_DIR}/unpacked)
set(debs "")
# The one file of a package cpack made, added to those lintian reads; empty (and said) when there is not one.
macro(one_package into package extension)
  file(GLOB ${into} ${WORK_DIR}/${package}_*.${extension})
  list(LENGTH ${into} count)
  if(count EQUAL 1)
    list(APPEND debs ${${into}})
  else()
    message(SEND_ERROR "expected one package ${package}, found: ${${into}}")
    set(${into} "")
  endif()
endmacro()
foreach(entry IN LISTS expected)
  string(REPLACE "|" ";" files "${entry}")
  list(POP_FRONT files package)
  one_package(deb ${package} deb)
  if(NOT deb)
    continue()
  endif()
  execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE contents)
  foreach(file IN LISTS files)
    string(FIND "${contents}" ".${file}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${package} lacks ${file}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -x ${deb} ${unpacked})
endforeach()

# The database drivers Qt loads by name, the labels' font and the desktop's opener are named; the
# development files bring the Qt development files their CMake package needs; the data is for every
# architecture.
function(expect_field package field wanted)
  file(GLOB deb ${WORK_DIR}/${package}_*.deb)
  execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value)
  foreach(want IN LISTS wanted)
    string(FIND "${value}" "${want}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${package}'s ${field} lacks ${want}: ${value}")
    endif()
  endforeach()
endfunction()
expect_field(libstelvan0 Depends "libqt6sql6-sqlite;libqt6sql6-psql;libqt6widgets6;fonts-liberation;xdg-utils")
expect_field(libstelvan-dev Depends "libstelvan0 (=;qt6-base-dev")
expect_field(stelvan-tools Depends "stelvan-data (=;fonts-liberation")
expect_field(stelvan-data Architecture "all")

# No file names the folder it was built in.
foreach(checkout ${SOURCE_DIR} ${BUILD_DIR})
  execute_process(COMMAND grep -rlF "${checkout}" ${unpacked} OUTPUT_VARIABLE naming)
  if(NOT naming STREQUAL "")
    message(SEND_ERROR "packaged files name ${checkout}:\n${naming}")
  endif()
endforeach()

# Each stripped binary's debug symbols are in its package's -dbgsym package, found by build ID.
set(symbol_packages "libstelvan0|${lib}/libstelvan.so.0" "stelvan-tools|/usr/bin/stelvan-labels"
    "stelvan-demo|/usr/bin/stelvan-demo")
foreach(entry IN LISTS symbol_packages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 binary)
  one_package(ddeb ${package}-dbgsym ddeb)
  if(NOT ddeb)
    continue()
  endif()
  execute_process(COMMAND readelf -n -S -W ${unpacked}${binary} OUTPUT_VARIABLE notes)
  string(REGEX MATCH "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)" found "${notes}")
  set(symbols ./usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
  execute_process(COMMAND dpkg-deb -c ${ddeb} OUTPUT_VARIABLE contents)
  string(FIND "${contents}" "${symbols}" at)
  if(NOT found OR at EQUAL -1 OR notes MATCHES "\\.debug_info")
    message(SEND_ERROR "${binary} is not stripped into ${package}-dbgsym (${symbols}):\n${contents}")
  endif()
endforeach()

# Hardened: relocations read-only and bound at start, the stack protected, calls fortified; and no
# library searched for in the working directory.
foreach(binary ${unpacked}${lib}/libstelvan.so.0 ${unpacked}/usr/bin/stelvan-labels ${unpacked}/usr/bin/stelvan-demo)
  execute_process(COMMAND readelf -d -l -W ${binary} OUTPUT_VARIABLE elf)
  if(NOT elf MATCHES "GNU_RELRO" OR NOT elf MATCHES "BIND_NOW")
    message(SEND_ERROR "${binary} is not linked with full RELRO (relro, now)")
  endif()
  if(elf MATCHES "::|\\[:|:\\]")
    message(SEND_ERROR "${binary} searches the working directory for libraries:\n${elf}")
  endif()
  execute_process(COMMAND readelf --dyn-syms -W ${binary} OUTPUT_VARIABLE symbols)
  if(NOT symbols MATCHES "__stack_chk_fail")
    message(SEND_ERROR "${binary} is built without the stack protector")
  endif()
  # The library calls no C library function that has a checked form; the programs do (printing).
  if(binary MATCHES "/usr/bin/" AND NOT symbols MATCHES "__[a-z]+_chk@")
    message(SEND_ERROR "${binary} is built without fortified calls")
  endif()
endforeach()

# Debian's own hardening check agrees, where Debian 12 can pass it: its C runtime objects carry no
# control flow protection mark, so no program linked with them has one; and the library has no call
# with a checked form (its copies are of sizes the compiler proves).
find_program(HARDENING_CHECK hardening-check)
if(HARDENING_CHECK)
  set(programs "")
  foreach(program stelvan-labels stelvan-merge stelvan-sampledb stelvan-demo)
    list(APPEND programs ${unpacked}/usr/bin/${program})
  endforeach()
  execute_process(COMMAND ${HARDENING_CHECK} --nocfprotection ${programs} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  execute_process(COMMAND ${HARDENING_CHECK} --nocfprotection --nofortify ${unpacked}${lib}/libstelvan.so.0
                  RESULT_VARIABLE lib_rc OUTPUT_VARIABLE lib_out)
  if(NOT rc EQUAL 0 OR NOT lib_rc EQUAL 0)
    message(SEND_ERROR "hardening-check fails:\n${out}${lib_out}")
  endif()
else()
  message(SEND_ERROR "hardening-check (devscripts) is not installed")
endif()

# The manual pages read, and the desktop entry and the AppStream data are valid.
execute_process(COMMAND man -l ${unpacked}/usr/share/man/man1/stelvan-labels.1.gz OUTPUT_VARIABLE page
                ERROR_VARIABLE page_err)
if(NOT page MATCHES "--database" OR NOT page_err STREQUAL "")
  message(SEND_ERROR "man stelvan-labels does not show its options:\n${page}${page_err}")
endif()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${unpacked}/usr/share/applications/invalid.stelvan.Demo.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "desktop-file-validate: ${out}${err}")
  endif()
endif()
execute_process(COMMAND appstreamcli validate --no-net ${unpacked}/usr/share/metainfo/invalid.stelvan.Demo.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "appstreamcli validate: ${out}${err}")
endif()

execute_process(COMMAND lintian --pedantic --tag-display-limit 0 ${debs} OUTPUT_VARIABLE findings
                ERROR_VARIABLE lintian_err RESULT_VARIABLE rc)
message(STATUS "lintian:\n${findings}${lintian_err}")
string(REGEX MATCHALL "(^|\n)E: [^\n]*" errors "${findings}")
if(errors OR rc GREATER 1)
  message(SEND_ERROR "lintian finds errors in the packages:\n${findings}${lintian_err}")
endif()
