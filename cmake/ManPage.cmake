# Writes a tool's manual page from its own --help, so the two never disagree, compressed as Debian keeps
# manual pages (gzip -9n: no name or time stamp that would differ per build).
# -DPROGRAM= the tool, -DNAME= its name, -DSUMMARY= one line for NAME, -DVERSION=, -DOUT= the .1.gz file.
execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${err}")
endif()
# The usage line names the program as it was started, in the build folder; the page names it as installed.
string(REPLACE "${PROGRAM}" "${NAME}" help "${help}")
# roff reads a backslash as an escape and a line starting with a dot or a quote as a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
set(page ".TH ${title} 1 \"\" \"Stelvan ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH SYNOPSIS
.B ${NAME}
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
.nf
${help}
.fi
.SH SEE ALSO
.BR stelvan-labels (1),
.BR stelvan-merge (1),
.BR stelvan-sampledb (1),
.BR stelvan-demo (1)
")
string(REGEX REPLACE "\\.gz$" "" plain ${OUT})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9nf ${plain} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${plain}")
endif()
