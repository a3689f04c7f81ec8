# cmake -DISSUE=FOLDER -DSITE=FOLDER -P issue_beside_page.cmake: copies the
# issue's files (its index and content files) into SITE, and writes them into
# SITE/issue-files.js as well, each in base64 (coreutils' base64):
#   vel3IssueFiles({"Vel3.Dat": "...", ...});
# which is the form vel3-pack site writes for its reader.
file(GLOB names RELATIVE ${ISSUE} ${ISSUE}/*)
set(script "// The issue's files, for a reader opened from a disk.\nvel3IssueFiles({\n")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${ISSUE}/${name} OR name MATCHES "^\\.")
    continue()
  endif()
  file(COPY ${ISSUE}/${name} DESTINATION ${SITE})
  execute_process(COMMAND base64 -w0 ${ISSUE}/${name} OUTPUT_VARIABLE encoded
                  COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND script "\"${name}\": \"${encoded}\",\n")
endforeach()
string(APPEND script "});\n")
file(WRITE ${SITE}/issue-files.js "${script}")
