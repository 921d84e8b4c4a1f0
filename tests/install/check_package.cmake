# cpack builds the Debian package, and it holds the library, its CMake
# package files, the tools and the application folder.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(expected "/usr/lib/libstelvan.so.0" "/usr/lib/cmake/Stelvan/StelvanConfig.cmake" "/usr/include/stelvan/Stelvan.h"
        "/usr/bin/stelvan-labels" "/usr/bin/stelvan-merge" "/usr/bin/stelvan-sampledb" "/usr/share/stelvan/Labels.xml"
        "/usr/share/stelvan/defaults/TPatientLabels.lyt")
  string(FIND "${contents}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the package lacks ${expected}")
  endif()
endforeach()
