# Read by cpack before it packs: unless SOURCE_DATE_EPOCH is given, every time
# stamp in the package is the changelog's date, so that the same tree gives
# the same package whenever it is built.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_QUILLMERE_CHANGELOG}" -STimestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cannot read the date of ${CPACK_QUILLMERE_CHANGELOG} with dpkg-parsechangelog")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
