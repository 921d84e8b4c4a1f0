# CPack splits each package's debug symbols into a -dbgsym .ddeb, but lists them in md5sums by the path
# they had on the build machine, marks them executable, and gives the package no copyright or changelog.
# Each .ddeb is unpacked and built again as Debian's own tools would have made it.
list(GET CPACK_PACKAGE_FILES 0 first)
get_filename_component(packages ${first} DIRECTORY)
file(GLOB ddebs ${packages}/*-dbgsym_*.ddeb)
foreach(ddeb IN LISTS ddebs)
  set(root ${packages}/dbgsym-root)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND dpkg-deb -R ${ddeb} ${root} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb -f ${ddeb} Package OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  # As debhelper does: the documents are the package's own, which the symbols package depends on.
  string(REGEX REPLACE "-dbgsym$" "" described ${package})
  file(MAKE_DIRECTORY ${root}/usr/share/doc)
  file(CREATE_LINK ${described} ${root}/usr/share/doc/${package} SYMBOLIC)
  file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/lib/debug/*)
  set(sums "")
  foreach(file IN LISTS debug_files)
    file(CHMOD ${root}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${root}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${root}/DEBIAN/md5sums "${sums}")
  file(CHMOD ${root}/DEBIAN/md5sums PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${root} ${ddeb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${root})
endforeach()
