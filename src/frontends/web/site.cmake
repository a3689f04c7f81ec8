# The page: vel3.js, vel3.wasm and vel3.data (the bundled issue, which the page
# preloads into /issue, the DOS current directory) beside index.html, page.js
# and vel3.css, all in ${CMAKE_BINARY_DIR}/site.
set(site ${CMAKE_BINARY_DIR}/site)
set(issue ${VEL3_HOST_BUILD}/issue)
if(NOT EXISTS ${issue}/Vel3.Dat)
  message(FATAL_ERROR "${issue} holds no packed issue: build vel3_issue in ${VEL3_HOST_BUILD} first")
endif()

add_executable(vel3_web web_main.cpp web_front_end.cpp web_pacing.cpp page.cpp)
target_link_libraries(vel3_web PRIVATE vel3_page_keys vel3_shell vel3_platform vel3_machine)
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

foreach(file index.html page.js vel3.css)
  configure_file(site/${file} ${site}/${file} COPYONLY)
endforeach()
