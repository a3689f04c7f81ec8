# The page: index.html, its scripts and style sheets, issue-loader.js among
# them, and vel3.js, the program with its WebAssembly inside (one file that a
# <script> loads, also from a disk, where a page may fetch nothing), all in
# ${CMAKE_BINARY_DIR}/site. Beside them the bundled issue, twice: its files as
# they are, for a server, and issue-files.js, the same files in a script, for
# a page opened from a disk. The page reads whichever issue it finds (see
# issue-loader.js); no issue is built into the program.
set(site ${CMAKE_BINARY_DIR}/site)
set(issue ${VEL3_HOST_BUILD}/issue)
if(NOT EXISTS ${issue}/Vel3.Dat)
  message(FATAL_ERROR "${issue} holds no packed issue: build vel3_issue in ${VEL3_HOST_BUILD} first")
endif()

add_executable(vel3_web ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp web_front_end.cpp web_pacing.cpp page.cpp
                        page_questions.cpp)
target_link_libraries(vel3_web PRIVATE vel3_page_keys vel3_page_screen vel3_entry_address vel3_interactive
                                       vel3_screen_reading
                                       vel3_shell vel3_platform
                                       vel3_machine)
set_target_properties(vel3_web PROPERTIES
  OUTPUT_NAME vel3
  RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(vel3_web PRIVATE
  # The program's waits hand the page back to the browser.
  -sASYNCIFY
  # Room for the suspended program's call stack, from main down to the wait.
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The page writes the issue's files into the program's file system.
  -sFORCE_FILESYSTEM=1
  -sSINGLE_FILE=1)

# The tab is titled after the bundled issue, as its manifest names it, until
# the issue the page reads gives its own name.
set(manifest ${PROJECT_SOURCE_DIR}/issue/issue.toml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
file(STRINGS ${manifest} title_line REGEX "^title = \"[^\"]*\"" LIMIT_COUNT 1)
string(REGEX REPLACE "^title = \"([^\"]*)\"" "\\1" VEL3_ISSUE_TITLE "${title_line}")
if(VEL3_ISSUE_TITLE STREQUAL "")
  set(VEL3_ISSUE_TITLE vel3)
endif()
string(REPLACE "&" "&amp;" VEL3_ISSUE_TITLE "${VEL3_ISSUE_TITLE}")
string(REPLACE "<" "&lt;" VEL3_ISSUE_TITLE "${VEL3_ISSUE_TITLE}")
configure_file(site/index.html ${site}/index.html @ONLY)
foreach(file page.js issue-loader.js picture_fit.js touch_bar.js pointer_input.js key_hint.js
             reading_end.js screen_text.js vel3.css panels.css)
  configure_file(site/${file} ${site}/${file} COPYONLY)
endforeach()

file(GLOB issue_files CONFIGURE_DEPENDS ${issue}/*)
add_custom_command(
  OUTPUT ${site}/issue-files.js
  COMMAND ${CMAKE_COMMAND} -DISSUE=${issue} -DSITE=${site} -P ${CMAKE_CURRENT_SOURCE_DIR}/issue_beside_page.cmake
  DEPENDS ${issue_files} ${CMAKE_CURRENT_SOURCE_DIR}/issue_beside_page.cmake
  COMMENT "Putting the bundled issue beside the page"
  VERBATIM)
add_custom_target(vel3_web_issue ALL DEPENDS ${site}/issue-files.js)
