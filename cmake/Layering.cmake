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
#                                    *_internal.h of the module)
#              [PLATFORMS name...]   the builds that have the module: native, web
#                                    (default: both)
#              [SOURCES file...]     its sources on every platform it is built for
#              [NATIVE_SOURCES file...] [WEB_SOURCES file...]
#                                    its sources on one platform only
#              [NATIVE_LIBS library...] [WEB_LIBS library...])
# Without FILES (or with FOLDER) a module owns its folder and the folders below, except those of
# modules declared deeper and the FILES of others. STATIC (the default) and INTERFACE
# create the library; EXISTING declares a target made elsewhere (an executable).
#
# A module of another platform than the build's creates no library, and its importers do
# not link it; the native build declares and checks every module, whatever its
# platforms, so that the web build's files are held to the same rule.

set(LAYER_PLATFORMS native web)
if(EMSCRIPTEN)
  set(LAYER_PLATFORM web)
else()
  set(LAYER_PLATFORM native)
endif()
set(LAYERING_MAP ${CMAKE_BINARY_DIR}/layering/map.cmake)
set(LAYERING_CHECKER ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)
set_property(GLOBAL PROPERTY LAYER_MODULES "")

function(layer_module target)
  cmake_parse_arguments(M "STATIC;INTERFACE;EXISTING;FOLDER" ""
    "FILES;IMPORTS;USES;LIBS;INTERNAL;PLATFORMS;SOURCES;NATIVE_SOURCES;WEB_SOURCES;NATIVE_LIBS;WEB_LIBS"
    ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT M_PLATFORMS)
    set(M_PLATFORMS ${LAYER_PLATFORMS})
  endif()
  foreach(platform ${M_PLATFORMS})
    if(NOT platform IN_LIST LAYER_PLATFORMS)
      message(FATAL_ERROR "layer_module(${target}): no platform ${platform} (${LAYER_PLATFORMS})")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LAYER_${target}_PLATFORMS ${M_PLATFORMS})

  if(LAYER_PLATFORM IN_LIST M_PLATFORMS)
    string(TOUPPER ${LAYER_PLATFORM} here)
    # Only the imports this platform builds are linked; the others still hold for includes.
    set(linked "")
    foreach(import ${M_IMPORTS})
      list(APPEND linked $<TARGET_NAME_IF_EXISTS:${import}>)
    endforeach()
    set(libs ${M_LIBS} ${M_${here}_LIBS})
    set(sources ${M_SOURCES} ${M_${here}_SOURCES})
    if(M_INTERFACE)
      add_library(${target} INTERFACE)
      target_link_libraries(${target} INTERFACE ${linked} ${libs})
    elseif(M_EXISTING)
      target_link_libraries(${target} PRIVATE ${linked} ${libs})
    else()
      add_library(${target} STATIC)
      target_link_libraries(${target} PUBLIC ${linked} ${libs})
    endif()
    if(sources)
      target_sources(${target} PRIVATE ${sources})
    endif()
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
  set_property(GLOBAL PROPERTY LAYER_${target}_IMPORTS ${M_IMPORTS})
  set_property(GLOBAL PROPERTY LAYER_${target}_USES ${M_USES})
  set_property(GLOBAL PROPERTY LAYER_${target}_INTERNAL ${internal})

  # The native build checks every module's includes, those of the web build's modules
  # too; the web build, which leaves the native-only folders out, checks none.
  if(NOT LAYER_PLATFORM STREQUAL "native")
    return()
  endif()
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
  if(TARGET ${target} AND NOT M_INTERFACE)
    add_dependencies(${target} ${target}_layering)
  endif()
endfunction()


# Writes every declaration where the checks read them; run once all modules are declared.
function(layer_write_map)
  get_property(modules GLOBAL PROPERTY LAYER_MODULES)
  # An import of a module of another platform is not linked (see layer_module), so a name
  # that is no module at all must be caught here.
  foreach(module ${modules})
    get_property(imports GLOBAL PROPERTY LAYER_${module}_ALLOWED)
    foreach(import ${imports})
      if(NOT import IN_LIST modules)
        message(FATAL_ERROR "layer_module(${module}): ${import} is no module")
      endif()
    endforeach()
  endforeach()
  set(text "set(LAYER_MODULES ${modules})\n")
  foreach(module ${modules})
    foreach(field DIR FILES ALLOWED INTERNAL IMPORTS USES PLATFORMS)
      get_property(value GLOBAL PROPERTY LAYER_${module}_${field})
      string(APPEND text "set(LAYER_${module}_${field} ${value})\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${LAYERING_MAP} CONTENT "${text}" @ONLY)
endfunction()
