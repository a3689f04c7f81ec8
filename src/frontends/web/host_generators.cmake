# The font and picture compilers run at build time, so the web build uses the
# ones the native build made (VEL3_HOST_BUILD), with the same commands as the
# native build's vel3_compile_font and vel3_compile_picture.
set(VEL3_HOST_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose compilers and packed issue the web build uses")
foreach(tool fontc textart)
  set(location ${VEL3_HOST_BUILD}/tools/${tool}/vel3-${tool})
  if(NOT EXISTS ${location})
    message(FATAL_ERROR "${location} is missing: build vel3-${tool} in ${VEL3_HOST_BUILD} first")
  endif()
  add_executable(vel3-${tool} IMPORTED)
  set_target_properties(vel3-${tool} PROPERTIES IMPORTED_LOCATION ${location})
endforeach()

function(vel3_compile_font library)
  cmake_parse_arguments(FONT "" "SOURCE;NAMESPACE;NAME" "" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${FONT_NAME}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND vel3-fontc ${FONT_SOURCE} ${output} ${FONT_NAMESPACE} ${FONT_NAME}
    DEPENDS ${VEL3_HOST_BUILD}/tools/fontc/vel3-fontc ${FONT_SOURCE}
    COMMENT "Compiling font ${FONT_SOURCE}")
  add_library(${library} STATIC ${output})
endfunction()

function(vel3_compile_picture library)
  cmake_parse_arguments(PICTURE "" "SOURCE;NAMESPACE;NAME" "" ${ARGN})
  get_filename_component(source ${PICTURE_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${library}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND vel3-textart picture ${source} ${output}
            --namespace ${PICTURE_NAMESPACE} --name ${PICTURE_NAME}
    DEPENDS ${VEL3_HOST_BUILD}/tools/textart/vel3-textart ${source}
    COMMENT "Compiling picture ${PICTURE_SOURCE}")
  add_library(${library} STATIC ${output})
endfunction()
