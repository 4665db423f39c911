# The modules and the direction they may be used in. Every module declares what it
# imports, as each DLL of the platform declares its imports: the declaration links the
# module and is the rule its includes are checked against at build time, so that an
# include against the direction fails the ordinary build with the edge named.
#
# layer_module(<target> [STATIC|INTERFACE|EXISTING]
#              [FILES file...]       the module's files when it shares its folder
#              [FOLDER]              owns its folder besides FILES
#              [IMPORTS target...]   modules it links and whose headers it includes
#              [USES target...]      modules whose headers it includes, whose code comes
#                                    from the program that loads it (display drivers)
#              [LIBS library...]     libraries of no module it links
#              [INTERNAL header...]  headers no other module may include (besides every
#                                    *_internal.h of the module))
# Without FILES (or with FOLDER) a module owns its folder and the folders below, except those of
# modules declared deeper and the FILES of others. STATIC (the default) and INTERFACE
# create the library; EXISTING declares a target made elsewhere (an executable).

set(LAYERING_MAP ${CMAKE_BINARY_DIR}/layering/map.cmake)
set(LAYERING_CHECKER ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)
set_property(GLOBAL PROPERTY LAYER_MODULES "")

function(layer_module target)
  cmake_parse_arguments(M "STATIC;INTERFACE;EXISTING;FOLDER" "" "FILES;IMPORTS;USES;LIBS;INTERNAL" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

  if(M_INTERFACE)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${M_IMPORTS} ${M_LIBS})
  elseif(M_EXISTING)
    target_link_libraries(${target} PRIVATE ${M_IMPORTS} ${M_LIBS})
  else()
    add_library(${target} STATIC)
    target_link_libraries(${target} PUBLIC ${M_IMPORTS} ${M_LIBS})
  endif()

  set(files "")
  foreach(file ${M_FILES})
    get_filename_component(path ${file} ABSOLUTE)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND files ${path})
  endforeach()
  set(internal "")
  foreach(file ${M_INTERNAL})
    list(APPEND internal ${folder}/${file})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LAYER_MODULES ${target})
  set(watched ${M_FILES})
  if(M_FILES AND NOT M_FOLDER)
    set_property(GLOBAL PROPERTY LAYER_${target}_DIR "")
  else()
    set_property(GLOBAL PROPERTY LAYER_${target}_DIR ${folder})
    file(GLOB_RECURSE in_folder CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    list(APPEND watched ${in_folder})
  endif()
  set_property(GLOBAL PROPERTY LAYER_${target}_FILES ${files})
  set_property(GLOBAL PROPERTY LAYER_${target}_ALLOWED ${M_IMPORTS} ${M_USES})
  set_property(GLOBAL PROPERTY LAYER_${target}_INTERNAL ${internal})

  set(stamp ${CMAKE_BINARY_DIR}/layering/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMAP=${LAYERING_MAP} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DMODULE=${target} -P ${LAYERING_CHECKER}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${LAYERING_MAP} ${LAYERING_CHECKER} ${watched}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_layering ALL DEPENDS ${stamp})
  if(NOT M_INTERFACE)
    add_dependencies(${target} ${target}_layering)
  endif()
endfunction()

# Writes every declaration where the checks read them; run once all modules are declared.
function(layer_write_map)
  get_property(modules GLOBAL PROPERTY LAYER_MODULES)
  set(text "set(LAYER_MODULES ${modules})\n")
  foreach(module ${modules})
    foreach(field DIR FILES ALLOWED INTERNAL)
      get_property(value GLOBAL PROPERTY LAYER_${module}_${field})
      string(APPEND text "set(LAYER_${module}_${field} ${value})\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${LAYERING_MAP} CONTENT "${text}" @ONLY)
endfunction()
