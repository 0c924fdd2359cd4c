# The include circle check of the window program: builds the include graph
# of src/ui from its #include lines and fails, naming the circle, when one
# exists
#   - between files: a header and its source are one unit ("ui/app/main_frame"
#     stands for main_frame.h and main_frame.cpp), so two sources that include
#     each other's headers are a circle too;
#   - between folders: "ui/app" includes "ui/help" while "ui/help" includes
#     "ui/app".
# Includes are read as "ui/...", <ui/...> or a path beside the including
# file; headers outside src/ui (the core, Qt) take no part.
#
#   cmake -DUI_DIR=<src/ui> -P check_ui_cycles.cmake
#
# Fails with one line per circle and the include lines that make it.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED UI_DIR)
  message(FATAL_ERROR "check_ui_cycles: UI_DIR not given")
endif()
cmake_path(ABSOLUTE_PATH UI_DIR NORMALIZE OUTPUT_VARIABLE root)
string(REGEX REPLACE "/$" "" root "${root}")

# "app/main_frame.cpp" -> unit "ui/app/main_frame", folder "ui/app" (the
# first level under src/ui; a file at the top is in "ui").
function(unit_of file out_unit out_folder)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${file}")
  set(${out_unit} "ui/${stem}" PARENT_SCOPE)
  if(file MATCHES "^([^/]+)/")
    set(${out_folder} "ui/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out_folder} "ui" PARENT_SCOPE)
  endif()
endfunction()

# Edges of the two graphs: out_<node> lists the nodes <node> includes,
# why_<from>|<to> the include lines that say so.
set(file_nodes "")
set(folder_nodes "")
macro(add_edge kind from to line)
  list(APPEND ${kind}_nodes "${from}" "${to}")
  if(NOT "${to}" IN_LIST out_${from})
    list(APPEND out_${from} "${to}")
  endif()
  list(APPEND "why_${from}|${to}" "${line}")
endmacro()

file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(SORT files)
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.(h|hpp|cpp|cc|inc)$")
    continue()
  endif()
  unit_of("${file}" from from_folder)
  get_filename_component(dir "${root}/${file}" DIRECTORY)
  file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    if(line MATCHES "[\"<]ui/([^\">]+)[\">]")
      set(target "${root}/${CMAKE_MATCH_1}")
    elseif(line MATCHES "\"([^\"]+)\"" AND EXISTS "${dir}/${CMAKE_MATCH_1}")
      # Found beside the including file, as the compiler looks first.
      set(target "${dir}/${CMAKE_MATCH_1}")
    else()
      continue()
    endif()
    cmake_path(NORMAL_PATH target)
    cmake_path(IS_PREFIX root "${target}" NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH target "${root}" "${target}")
    unit_of("${target}" to to_folder)
    set(said "ui/${file}: ${line}")
    if(NOT to STREQUAL from)
      add_edge(file "${from}" "${to}" "${said}")
    endif()
    if(NOT to_folder STREQUAL from_folder)
      add_edge(folder "${from_folder}" "${to_folder}" "${said}")
    endif()
  endforeach()
endforeach()

# One circle of the graph's nodes, or nothing: strip the nodes that lead
# nowhere until none is left to strip; each node left then includes another
# one left, so walking from any of them comes back round.
function(find_circle nodes out)
  set(left ${nodes})
  set(stripped TRUE)
  while(stripped)
    set(stripped FALSE)
    set(keep "")
    foreach(node IN LISTS left)
      set(leads FALSE)
      foreach(to IN LISTS out_${node})
        if(to IN_LIST left)
          set(leads TRUE)
          break()
        endif()
      endforeach()
      if(leads)
        list(APPEND keep "${node}")
      else()
        set(stripped TRUE)
      endif()
    endforeach()
    set(left ${keep})
  endwhile()
  if(NOT left)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET left 0 node)
  set(path "")
  while(NOT node IN_LIST path)
    list(APPEND path "${node}")
    foreach(to IN LISTS out_${node})
      if(to IN_LIST left)
        set(node "${to}")
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path "${node}" start)
  list(SUBLIST path ${start} -1 circle)
  set(${out} ${circle} PARENT_SCOPE)
endfunction()

# Every circle, one at a time: each found is named, then its closing edge is
# set aside so the next search finds another.
set(problems "")
foreach(kind file folder)
  set(nodes ${${kind}_nodes})
  list(REMOVE_DUPLICATES nodes)
  list(SORT nodes)
  foreach(round RANGE 1 50)
    find_circle("${nodes}" circle)
    if(NOT circle)
      break()
    endif()
    list(GET circle 0 first)
    list(GET circle -1 last)
    string(REPLACE ";" " -> " names "${circle}")
    set(text "${kind}s ${names} -> ${first}")
    list(LENGTH circle count)
    math(EXPR end "${count} - 1")
    foreach(i RANGE 0 ${end})
      math(EXPR j "(${i} + 1) % ${count}")
      list(GET circle ${i} from)
      list(GET circle ${j} to)
      list(GET "why_${from}|${to}" 0 why)
      string(APPEND text "\n      ${why}")
    endforeach()
    list(APPEND problems "${text}")
    list(REMOVE_ITEM out_${last} "${first}")
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "Include circles in the window program (${count}):\n  ${text}\n"
                      "Each part of src/ui may include only what stands below it; the application "
                      "(ui/app) builds the rest and stands on top.")
endif()
