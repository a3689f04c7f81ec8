# The page: vel3.js, vel3.wasm and vel3.data (the bundled issue, which the page
# preloads into /issue, the DOS current directory) beside index.html, its
# scripts and its style sheets, all in ${CMAKE_BINARY_DIR}/site.
set(site ${CMAKE_BINARY_DIR}/site)
set(issue ${VEL3_HOST_BUILD}/issue)
if(NOT EXISTS ${issue}/Vel3.Dat)
  message(FATAL_ERROR "${issue} holds no packed issue: build vel3_issue in ${VEL3_HOST_BUILD} first")
endif()

add_executable(vel3_web web_main.cpp web_front_end.cpp web_pacing.cpp page.cpp page_questions.cpp)
target_link_libraries(vel3_web PRIVATE vel3_page_keys vel3_page_screen vel3_shell vel3_platform
                                       vel3_machine)
set_target_properties(vel3_web PROPERTIES
  OUTPUT_NAME vel3
  RUNTIME_OUTPUT_DIRECTORY ${site}
  # The issue is packed whole each time, index file included.
  LINK_DEPENDS ${issue}/Vel3.Dat)
target_link_options(vel3_web PRIVATE
  # The program's waits hand the page back to the browser.
  -sASYNCIFY
  # Room for the suspended program's call stack, from main down to the wait.
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "SHELL:--preload-file ${issue}@/issue")

# The tab is titled after the bundled issue, as its manifest names it.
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
foreach(file page.js picture_fit.js touch_bar.js pointer_input.js key_hint.js reading_end.js
             vel3.css panels.css)
  configure_file(site/${file} ${site}/${file} COPYONLY)
endforeach()
