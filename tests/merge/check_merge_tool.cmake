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

# A template with a table: its cells a tab apart and its rows on lines of their own, never the private
# characters a document keeps at a table's edges.
execute_process(COMMAND ${TOOL} ${TABLE_TEMPLATE} --out ${OUT} --text RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stelvan-merge failed on a table (${rc}): ${err}")
endif()
file(READ ${OUT} merged HEX)
string(REGEX REPLACE "(..)" " \\1" merged "${merged}")  # one byte at a time, so no match straddles two
foreach(private " ef b7 90" " ef b7 91")  # U+FDD0, U+FDD1 in UTF-8
  string(FIND "${merged}" "${private}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the merged text of a table holds a private character")
  endif()
endforeach()
string(FIND "${merged}" " 09" tab)
if(tab EQUAL -1)
  message(FATAL_ERROR "the merged text of a table has no tab between cells")
endif()
