# Helpers that keep the per-subsystem build uniform: a subsystem's sources are
# the .cpp files of its folder and of its sub-folders but ui/ (core), or of
# its ui/ folder (windows), so adding a file needs no edit here. A subsystem
# named here must exist: a missing folder, or one without sources, stops the
# configuration instead of making an empty library.

function(orb_core_library name)
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "orb_core_library(${name}): there is no folder src/${name}/; "
                        "add the subsystem or remove its line from CMakeLists.txt")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/ui/")
  if(NOT srcs)
    message(FATAL_ERROR "orb_core_library(${name}): src/${name}/ holds no sources")
  endif()
  add_library(orb_${name} STATIC ${srcs})
  target_include_directories(orb_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARGN)
    if(TARGET orb_${dep})
      target_link_libraries(orb_${name} PUBLIC orb_${dep})
    else()
      target_link_libraries(orb_${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

function(orb_ui_library name)
  set(dir ${PROJECT_SOURCE_DIR}/src/${name}/ui)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    message(FATAL_ERROR "orb_ui_library(${name}): src/${name}/ui/ is missing or holds no sources; "
                        "add the windows or remove its line from CMakeLists.txt")
  endif()
  add_library(orb_${name}_ui STATIC ${srcs})
  set_target_properties(orb_${name}_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(orb_${name}_ui PUBLIC orb_${name} Qt6::Widgets Qt6::PrintSupport)
endfunction()
