# One policy for every target the build makes: the library, the tools, the
# tests, the benchmarks and the fuzz targets. Linked through link_libraries so
# a target added later cannot be left without it.
option(STELVAN_WERROR "Treat every compiler warning as an error" OFF)

add_library(stelvan_build_policy INTERFACE)
target_compile_options(stelvan_build_policy INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${STELVAN_WERROR}>:-Werror>)
# Text from C strings is converted where the code says which encoding it is in.
target_compile_definitions(stelvan_build_policy INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
link_libraries($<BUILD_INTERFACE:stelvan_build_policy>)

# Qt's and the standard library's headers are most of what each file compiles: a target that
# compiles many files parses them once, precompiled, instead of once per file. A file still
# includes what it uses; the fuzz targets, built without these, show a missing include.
set(STELVAN_PRECOMPILED_HEADERS
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont> <QHash> <QList> <QObject>
  <QPainter> <QPointer> <QSqlDatabase> <QSqlQuery> <QString> <QStringList> <QTextDocument>
  <QVariant> <QWidget>
  <algorithm> <array> <functional> <memory> <optional> <string> <utility> <vector>)

# The library and the tools read RTF, XML and databases from outside: they are built with the hardening
# the distribution builds its own programs with (stack protector, fortified calls, stack clash and control
# flow protection, relocations read-only and bound at start), as dpkg-buildflags gives it with every
# hardening feature on. The sanitizer build checks memory its own way and goes without.
option(STELVAN_HARDENING "Build with the distribution's hardening flags" ON)
if(STELVAN_HARDENING AND NOT STELVAN_SANITIZE)
  set(hardening_compile -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
  set(hardening_link -Wl,-z,relro -Wl,-z,now)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardening_compile "")
    set(hardening_link "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      foreach(flag IN LISTS flags)
        if(flag MATCHES "^-Wl,-z,")
          list(APPEND hardening_link ${flag})
        elseif(flag MATCHES "^(-fstack-protector|-fstack-clash-protection|-fcf-protection|-D_FORTIFY_SOURCE=|-Wformat$|-Werror=format-security)")
          list(APPEND hardening_compile ${flag})
        endif()
      endforeach()
    endforeach()
  endif()
  # Debian 12's dpkg-buildflags predates stack clash and control flow protection; the compilers have both.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "STELVAN_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported} AND NOT flag IN_LIST hardening_compile)
      list(APPEND hardening_compile ${flag})
    endif()
  endforeach()
  # Fortified calls need the optimiser; an unoptimised debug build goes without them.
  foreach(flag IN LISTS hardening_compile)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=(.*)")
      target_compile_definitions(stelvan_build_policy INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=${CMAKE_MATCH_1}>)
    else()
      target_compile_options(stelvan_build_policy INTERFACE ${flag})
    endif()
  endforeach()
  target_link_options(stelvan_build_policy INTERFACE ${hardening_link})
endif()
