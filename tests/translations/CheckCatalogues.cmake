# Takes the texts of the sources into a copy of each catalogue, as the
# update_translations target does, and checks the copies: a text that the
# catalogue lacks shows there as unfinished, so a new or changed text fails
# until it is translated. Lists come with "|" between their items.
#
# cmake -DLUPDATE=... -DOPTIONS=... -DSOURCES=... -DCATALOGUES=... -DCHECK=... -DWORK=... -P CheckCatalogues.cmake
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
string(REPLACE "|" ";" CATALOGUES "${CATALOGUES}")
if(NOT CATALOGUES)
  message(FATAL_ERROR "no catalogue found in translations/")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(copies)
foreach(catalogue IN LISTS CATALOGUES)
  get_filename_component(name "${catalogue}" NAME)
  file(COPY "${catalogue}" DESTINATION "${WORK}")
  execute_process(COMMAND "${LUPDATE}" ${OPTIONS} "${SOURCES}" -ts "${WORK}/${name}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  list(APPEND copies "${WORK}/${name}")
endforeach()
execute_process(COMMAND "${CHECK}" ${copies} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Catalogues are unfinished. Take the new texts in with\n"
                      "  cmake --build <build folder> --target update_translations\n"
                      "and translate them in translations/.")
endif()
