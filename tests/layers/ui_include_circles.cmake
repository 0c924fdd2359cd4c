# Runs the include circle check of the window program on a scratch tree of
# a few folders holding one planted set of files at a time. Each circle must
# be refused with a line that names it, in order; include graphs without a
# circle must pass.
#
#   cmake -DCHECK=<check_ui_cycles.cmake> -DSCRATCH=<dir> -P ui_include_circles.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")

# plant(<"accepted" | regex the refusal matches> <file> <text> [<file> <text>]...)
# The files are written under the scratch tree's "ui" folder; "|" in a text
# stands for a line break.
function(plant expected)
  file(REMOVE_RECURSE "${SCRATCH}")
  set(files "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args file text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE "${SCRATCH}/ui/${file}" "${text}\n")
    list(APPEND files "${file}")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DUI_DIR=${SCRATCH}/ui -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE ";" ", " files "${files}")
  if(expected STREQUAL "accepted")
    if(NOT result EQUAL 0)
      set(failure "${files} was refused:\n${out}")
    endif()
  elseif(result EQUAL 0)
    set(failure "${files} was accepted")
  elseif(NOT out MATCHES "${expected}")
    set(failure "${files} was refused without '${expected}':\n${out}")
  endif()
  if(DEFINED failure)
    set(failures ${failures} "${failure}" PARENT_SCOPE)
  endif()
endfunction()

set(app_h "#pragma once|#include \"ui/app/frame.h\"")
set(frame_h "#pragma once|#include <QMainWindow>")

# The circle this check was written for: the frame's source includes the
# application, whose source includes the frame; neither header includes the
# other.
plant("files ui/app/app -> ui/app/frame -> ui/app/app\n *ui/app/app.cpp: #include \"ui/app/frame.h\"\n *ui/app/frame.cpp: #include \"ui/app/app.h\""
  app/app.h "#pragma once" app/app.cpp "#include \"ui/app/app.h\"|#include \"ui/app/frame.h\""
  app/frame.h "${frame_h}" app/frame.cpp "#include \"ui/app/frame.h\"|#include \"ui/app/app.h\"")
# A base class whose source builds its subclass.
plant("files ui/settings/base -> ui/settings/derived -> ui/settings/base"
  settings/base.h "#pragma once" settings/base.cpp "#include \"ui/settings/derived.h\""
  settings/derived.h "#pragma once|#include \"ui/settings/base.h\"")
# Three files round, through headers only, spelt every way an include can be.
plant("files ui/editor/a -> ui/editor/b -> ui/editor/c -> ui/editor/a"
  editor/a.h "#include <ui/editor/b.h>" editor/b.h "  #  include \"c.h\"" editor/c.h "#include \"../editor/a.h\"")
# Folders: help reaches up into the application that opens it, by way of a
# file that is in no file circle.
plant("folders ui/app -> ui/help -> ui/app\n *ui/app/app.cpp: #include \"ui/help/help.h\"\n *ui/help/help.cpp: #include \"ui/app/icons.h\""
  app/app.cpp "#include \"ui/help/help.h\"" app/icons.h "#pragma once"
  help/help.h "#pragma once" help/help.cpp "#include \"ui/help/help.h\"|#include \"ui/app/icons.h\"")
# A longer way round the folders, and a circle of files beside it: both are
# named.
plant("files ui/link/x -> ui/link/y -> ui/link/x.*folders ui/alignment -> ui/link -> ui/report -> ui/alignment"
  alignment/a.cpp "#include \"ui/link/x.h\"" link/x.h "#include \"ui/report/r.h\"" report/r.cpp "#include \"ui/alignment/a.h\""
  link/y.h "#include \"ui/link/x.h\"" link/x.cpp "#include \"ui/link/y.h\"")

# Downward only, a source including its own header, includes from outside
# the window program, and text that is not an include.
plant(accepted
  app/app.h "${app_h}" app/app.cpp "#include \"ui/app/app.h\"|#include \"ui/help/help.h\"|#include \"ui/settings/derived.h\""
  app/frame.h "${frame_h}|#include \"ui/help/help.h\"" app/frame.cpp "#include \"ui/app/frame.h\"|#include \"core/menus/commands.h\""
  settings/derived.h "#include \"ui/settings/base.h\"|#include \"ui/help/help.h\"" settings/base.cpp "#include \"ui/settings/base.h\""
  settings/base.h "#pragma once|// #include \"ui/app/app.h\"|#include <vector>"
  help/help.h "#pragma once" help/help.cpp "#include \"ui/help/help.h\"|#include \"core/menus/help_contexts.h\"")

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
