# Read by cpack before it packs: unless SOURCE_DATE_EPOCH is given, every time
# stamp in the package is the one the build was configured with (the commit's
# time), so that the same tree gives the same package whenever it is built.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT CPACK_QUILLMERE_SOURCE_DATE MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the build was configured without a source date")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_QUILLMERE_SOURCE_DATE}")
endif()
