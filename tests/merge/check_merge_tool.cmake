# The template author's tool: fields set by name, the merged text written;
# an unknown field name is a usage error.
execute_process(COMMAND ${TOOL} ${TEMPLATE} --out ${OUT} --text FirstName=Ann LastName=Lee Address=1\ Elm City=Reno State=NV Zip=89501
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stelvan-merge failed (${rc}): ${err}")
endif()
file(READ ${OUT} merged)
set(expected "Ann Lee\n1 Elm\nReno, NV 89501\nBalance due: \n")
if(NOT merged STREQUAL expected)
  message(FATAL_ERROR "merged text is\n${merged}\nexpected\n${expected}")
endif()
execute_process(COMMAND ${TOOL} ${TEMPLATE} --out ${OUT} NoSuchField=1 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no merge field named NoSuchField")
  message(FATAL_ERROR "an unknown field must be a usage error, got ${rc}: ${err}")
endif()
# A device named as the template is refused at once, naming it, not read until memory runs out.
execute_process(COMMAND ${TOOL} /dev/zero --out ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "/dev/zero: it is a device")
  message(FATAL_ERROR "a device as the template must be refused, got ${rc}: ${err}")
endif()
