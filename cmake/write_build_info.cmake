# Run at build time (cmake -P) by src/version: writes OUTPUT from TEMPLATE with
# VERSION and the commit SOURCE_DIR was made from. A source archive made by
# `git archive` names it in cmake/source_archive_commit ("HASH TIME", written
# by export-subst); a git checkout is asked, and its commit is marked
# "-modified" when tracked files differ from it. Otherwise, or without git, the
# commit is empty. configure_file leaves OUTPUT untouched when nothing changed.
set(COMMIT "")
file(READ ${SOURCE_DIR}/cmake/source_archive_commit archive_commit)
find_program(GIT git)
if(archive_commit MATCHES "^([0-9a-f]+) ")
  string(SUBSTRING ${CMAKE_MATCH_1} 0 12 COMMIT)
elseif(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE head_status ERROR_QUIET)
  if(head_status EQUAL 0 AND head)
    set(COMMIT ${head})
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE modified ERROR_QUIET)
    if(NOT modified EQUAL 0)
      string(APPEND COMMIT "-modified")
    endif()
  endif()
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
