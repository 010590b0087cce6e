# Writes the man page: the template with its @OPTIONS@ line replaced by the
# program's own option table (broadside --man-options), so the page lists
# every option the program takes. Run by the build:
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUT=... -P ManPage.cmake
execute_process(COMMAND ${PROGRAM} --man-options OUTPUT_VARIABLE options RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --man-options failed (${status})")
endif()
file(READ ${TEMPLATE} page)
string(REGEX REPLACE "\n$" "" options "${options}")
string(REPLACE "@OPTIONS@" "${options}" page "${page}")
file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
