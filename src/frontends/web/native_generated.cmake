# The fonts and pictures become C++ sources through compilers that run at
# build time, on the machine that builds. The web build takes the sources that
# the native build (VEL3_HOST_BUILD) generated, from the same place in its tree,
# so vel3_compile_font and vel3_compile_picture here only pick them up.
set(VEL3_HOST_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose generated sources and packed issue the web build uses")

# Sets `variable` to the native build's generated `file` of the folder being
# configured.
function(vel3_native_generated_source file variable)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(source ${VEL3_HOST_BUILD}/${folder}/${file})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR
      "${source} is missing: build vel3 in ${VEL3_HOST_BUILD} first (scripts/web does)")
  endif()
  set(${variable} ${source} PARENT_SCOPE)
endfunction()

function(vel3_compile_font library)
  cmake_parse_arguments(FONT "" "SOURCE;NAMESPACE;NAME" "" ${ARGN})
  vel3_native_generated_source(${FONT_NAME}.cpp source)
  add_library(${library} STATIC ${source})
endfunction()

function(vel3_compile_picture library)
  vel3_native_generated_source(${library}.cpp source)
  add_library(${library} STATIC ${source})
endfunction()

function(vel3_compile_vga_font library)
  cmake_parse_arguments(FONT "" "NAMESPACE;NAME" "" ${ARGN})
  vel3_native_generated_source(${FONT_NAME}.cpp source)
  add_library(${library} STATIC ${source})
endfunction()
