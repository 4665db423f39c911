# cmake -DCHECKER=CheckLayering.cmake -DWORK_DIR=dir [-DMAP=map.cmake -DSOURCE_DIR=dir]
#       -P layering_test.cmake
# Runs the include check of the build on a small tree of four modules, once per case:
# high imports low, low keeps hidden.h (listed) and every *_internal.h to itself, tool
# owns one file of low's folder and imports high, and page (a web build's folder) owns
# web/ but one file there that low lists, as a module lists its stand-in for a page.
# With MAP (the build's own declarations), every file of the sources' web/ folder must
# be checked too: a wrong include added to it fails the check of its module.
cmake_minimum_required(VERSION 3.20)

set(map [=[
set(LAYER_MODULES low high tool page)
set(LAYER_low_DIR low)
set(LAYER_low_FILES web/no_base.cpp)
set(LAYER_low_ALLOWED )
set(LAYER_low_INTERNAL low/hidden.h)
set(LAYER_high_DIR high)
set(LAYER_high_FILES )
set(LAYER_high_ALLOWED low)
set(LAYER_high_INTERNAL )
set(LAYER_tool_DIR )
set(LAYER_tool_FILES low/tool.cpp)
set(LAYER_tool_ALLOWED high)
set(LAYER_tool_INTERNAL )
set(LAYER_page_DIR web)
set(LAYER_page_FILES )
set(LAYER_page_ALLOWED high)
set(LAYER_page_INTERNAL )
]=])

# Each case: its name, the module checked, the file written (besides the tree's clean
# headers), the line it holds, and the fault expected ("" when the check passes).
set(cases
  "downward include|high|high/top.h|#include \"low/base.h\"|"
  "upward include|low|low/base.cpp|#include \"high/top.h\"|low/base.cpp includes high/top.h: low may not use high"
  "upward include from a header|low|low/base.h|  #  include \"high/top.h\"|low/base.h includes high/top.h: low may not use high"
  "listed internal header|high|high/use.cpp|#include \"low/hidden.h\"|high/use.cpp includes low/hidden.h: it is internal to low"
  "internal by its name|high|high/use.cpp|#include \"low/detail_internal.h\"|high/use.cpp includes low/detail_internal.h: it is internal to low"
  "own internal header|low|low/base.cpp|#include \"low/detail_internal.h\"|"
  "a file listed by another module is not the folder's|low|low/tool.cpp|#include \"high/top.h\"|"
  "the listing module is checked on it|tool|low/tool.cpp|#include \"high/top.h\"|"
  "the listing module's imports hold|tool|low/tool.cpp|#include \"low/hidden.h\"|low/tool.cpp includes low/hidden.h: tool may not use low"
  "paths of no module|high|high/use.cpp|#include \"gtest/gtest.h\"|"
  "a web folder's file|page|web/page.cpp|#include \"high/top.h\"|"
  "a wrong include in a web folder's file|page|web/page.cpp|#include \"low/hidden.h\"|web/page.cpp includes low/hidden.h: page may not use low"
  "a stand-in is its module's|low|web/no_base.cpp|#include \"high/top.h\"|web/no_base.cpp includes high/top.h: low may not use high"
  "a stand-in is not the folder's|page|web/no_base.cpp|#include \"low/hidden.h\"|")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 module)
  list(GET fields 2 file)
  list(GET fields 3 line)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 4)
    list(GET fields 4 expected)
  endif()

  set(tree ${WORK_DIR}/tree)
  file(REMOVE_RECURSE ${tree})
  foreach(clean low/base.h low/hidden.h low/detail_internal.h high/top.h web/no_base.cpp)
    file(WRITE ${tree}/${clean} "#pragma once\n")
  endforeach()
  file(WRITE ${tree}/${file} "#pragma once\n${line}\n")
  file(WRITE ${WORK_DIR}/map.cmake "${map}")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DMAP=${WORK_DIR}/map.cmake -DSOURCE_DIR=${tree}
            -DMODULE=${module} -P ${CHECKER}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(NOTICE "${name}: the check failed where it must pass:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${output}" "layering: ${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      message(NOTICE "${name}: expected a failure naming \"${expected}\", got status ${status}:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/tree)

# The build's own web/ folder: each file, with a header of the X11 display driver (which
# no module of the page imports) added, must fail the check of the module that owns it.
if(MAP)
  include(${MAP})
  set(sources ${SOURCE_DIR})
  file(GLOB web_files RELATIVE ${sources} ${sources}/web/*.cpp ${sources}/web/*.h)
  if(NOT web_files)
    message(NOTICE "no web/ sources under ${sources}")
    math(EXPR failures "${failures} + 1")
  endif()
  set(bad "win16/drivers/x11/x11_connection.h")
  foreach(file ${web_files})
    set(tree ${WORK_DIR}/tree)
    file(REMOVE_RECURSE ${tree})
    foreach(other ${web_files})
      configure_file(${sources}/${other} ${tree}/${other} COPYONLY)
    endforeach()
    file(READ ${sources}/${file} text)
    file(WRITE ${tree}/${file} "${text}\n#include \"${bad}\"\n")
    set(caught FALSE)
    foreach(module ${LAYER_MODULES})
      execute_process(
        COMMAND ${CMAKE_COMMAND} -DMAP=${MAP} -DSOURCE_DIR=${tree} -DMODULE=${module} -P ${CHECKER}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
      string(FIND "${output}" "layering: ${file} includes ${bad}: " at)
      if(NOT status EQUAL 0 AND NOT at EQUAL -1)
        set(caught TRUE)
      endif()
    endforeach()
    if(NOT caught)
      message(NOTICE "${file}: a wrong include there fails the check of no module")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${WORK_DIR}/tree)
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering case(s) failed")
endif()
