# The layer check of the core (see src/core/CMakeLists.txt): every
# '#include "core/<folder>/..."' in a folder of src/core must name that
# folder or one below it. Also refused: headers reached around the rule
# (a parent-relative path, a header at the top of src/core), loose sources at
# the top of src/core, and folders that are not declared layers.
#
#   cmake -DCORE_DIR=<src/core> -DRULES=<core_layers.txt> [-DSTAMP=<file>]
#         -P check_core_layers.cmake
#
# RULES holds one line per folder: "<folder>: <folders it may include>".
# Fails with one line per problem; touches STAMP when all is well.

cmake_minimum_required(VERSION 3.25)

foreach(var CORE_DIR RULES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_core_layers: ${var} not given")
  endif()
endforeach()

set(folders "")
file(STRINGS "${RULES}" rules)
foreach(rule IN LISTS rules)
  if(NOT rule MATCHES "^([A-Za-z0-9_-]+):(.*)$")
    message(FATAL_ERROR "check_core_layers: bad rule '${rule}' in ${RULES}")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  separate_arguments(reach UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(reach_${folder} ${reach})
  list(APPEND folders ${folder})
endforeach()

set(problems "")

file(GLOB entries RELATIVE "${CORE_DIR}" "${CORE_DIR}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${CORE_DIR}/${entry}")
    if(NOT entry IN_LIST folders)
      list(APPEND problems "core/${entry}/ is not a declared layer (add a tq47_core_layer line)")
    endif()
  elseif(entry MATCHES "\\.(h|hpp|cpp|cc)$")
    list(APPEND problems "core/${entry} lies outside every layer (move it into a folder)")
  endif()
endforeach()

foreach(folder IN LISTS folders)
  string(REPLACE ";" ", " allowed "${reach_${folder}}")
  file(GLOB_RECURSE files RELATIVE "${CORE_DIR}" "${CORE_DIR}/${folder}/*")
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.(h|hpp|cpp|cc|inc)$")
      continue()
    endif()
    file(STRINGS "${CORE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      if(line MATCHES "[\"<][^\">]*\\.\\.[/\\\\]")
        list(APPEND problems "core/${file}: ${line}: include core headers as \"core/<folder>/...\"")
      elseif(line MATCHES "[\"<]core/([^/\">]+)/")
        if(NOT CMAKE_MATCH_1 IN_LIST reach_${folder})
          list(APPEND problems "core/${file}: ${line}: core/${folder} may include only core/{${allowed}}")
        endif()
      elseif(line MATCHES "[\"<]core/[^\">]*[\">]")
        list(APPEND problems "core/${file}: ${line}: the headers of core live in its folders")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "The core's layers are broken (${count}):\n  ${text}\n"
                      "A folder may include only itself and the folders below it (src/core/CMakeLists.txt).")
endif()

if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
