# Writes a short manual page from a program's own --help and --version, so that the two never
# tell different stories. -DPROGRAM= -DNAME= -DSUMMARY= -DSEE_ALSO= -DOUT=
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE helpResult)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE versionResult
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT helpResult EQUAL 0 OR NOT versionResult EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help or --version failed")
endif()

# roff: a backslash is written \e, and a line may not begin with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" dashedName "${NAME}")

set(see "")
foreach(other IN LISTS SEE_ALSO)
    string(APPEND see ".BR ${other} (1)\n")
endforeach()

file(WRITE ${OUT}
".TH ${title} 1 \"\" \"${version}\" \"User Commands\"
.SH NAME
${dashedName} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH SEE ALSO
${see}")
