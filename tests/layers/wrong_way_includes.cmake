# Runs the layer check on a scratch tree of the core's folders holding one
# probe file at a time, with the build's own layer rules. Each wrong-way
# include must be refused with a line that names the file and the reason;
# the right-way ones must pass.
#
#   cmake -DCHECK=<check_core_layers.cmake> -DRULES=<core_layers.txt>
#         -DSCRATCH=<dir> -P wrong_way_includes.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")

# probe(<file under core> <file text> <"accepted" | regex the refusal matches>)
function(probe file text expected)
  file(REMOVE_RECURSE "${SCRATCH}")
  file(STRINGS "${RULES}" rules)
  foreach(rule IN LISTS rules)
    string(REGEX REPLACE ":.*" "" folder "${rule}")
    file(MAKE_DIRECTORY "${SCRATCH}/${folder}")
  endforeach()
  file(WRITE "${SCRATCH}/${file}" "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCORE_DIR=${SCRATCH} -DRULES=${RULES} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "accepted")
    if(NOT result EQUAL 0)
      set(failure "${file} (${text}) was refused:\n${out}")
    endif()
  elseif(result EQUAL 0)
    set(failure "${file} (${text}) was accepted")
  elseif(NOT out MATCHES "${expected}")
    set(failure "${file} (${text}) was refused without '${expected}':\n${out}")
  endif()
  if(DEFINED failure)
    set(failures ${failures} "${failure}" PARENT_SCOPE)
  endif()
endfunction()

set(wrong_way "may include only core/")

# The two edges that once ran the wrong way.
probe(image/probe.cpp "#include \"core/settings/settings.h\"" "core/image/probe.cpp: .*core/image ${wrong_way}")
probe(document/probe.cpp "#include \"core/app/recent_files.h\"" "core/document/probe.cpp: .*core/document ${wrong_way}")
# Upward from every level, in headers as in sources, and across siblings.
probe(base/probe.h "#include \"core/image/radio_image.h\"" "core/base/probe.h: .*${wrong_way}")
probe(image/probe.h "#include \"core/document/document.h\"" "core/image/probe.h: .*${wrong_way}")
probe(settings/probe.h "#include \"core/document/radio_data.h\"" "core/settings/probe.h: .*${wrong_way}")
probe(document/probe.h "#include \"core/editor/cell_text.h\"" "core/document/probe.h: .*${wrong_way}")
probe(editor/probe.cpp "#include \"core/link/clone.h\"" "core/editor/probe.cpp: .*${wrong_way}")
probe(link/probe.h "#include \"core/editor/cell_text.h\"" "core/link/probe.h: .*${wrong_way}")
probe(link/probe.cpp "#include \"core/settings/settings.h\"" "core/link/probe.cpp: .*${wrong_way}")
probe(editor/probe.cpp "#include \"core/menus/commands.h\"" "core/editor/probe.cpp: .*${wrong_way}")
# The dialog models stand on the document, beside the editor.
probe(settings/probe.h "#include \"core/dialogs/dialog_model.h\"" "core/settings/probe.h: .*${wrong_way}")
probe(document/probe.cpp "#include \"core/dialogs/dialog_table.h\"" "core/document/probe.cpp: .*${wrong_way}")
probe(editor/probe.h "#include \"core/dialogs/dialog_model.h\"" "core/editor/probe.h: .*${wrong_way}")
probe(dialogs/probe.cpp "#include \"core/editor/cell_text.h\"" "core/dialogs/probe.cpp: .*${wrong_way}")
# The report stands on the document, beside the editor and the dialogs.
probe(document/probe.h "#include \"core/report/report.h\"" "core/document/probe.h: .*${wrong_way}")
probe(report/probe.cpp "#include \"core/editor/cell_text.h\"" "core/report/probe.cpp: .*${wrong_way}")
probe(editor/probe.cpp "#include \"core/report/report.h\"" "core/editor/probe.cpp: .*${wrong_way}")
# The app's settings, commands and frame rules need neither the link nor the
# report: the front ends use those directly.
probe(app/probe.cpp "#include \"core/link/clone.h\"" "core/app/probe.cpp: .*${wrong_way}")
probe(app/probe.h "#include \"core/report/report.h\"" "core/app/probe.h: .*${wrong_way}")
# Channel lists, documents and plans stand beside the app, not on it; the
# menus stand below the dialogs that run them.
probe(interchange/probe.cpp "#include \"core/app/settings_store.h\"" "core/interchange/probe.cpp: .*${wrong_way}")
probe(menus/probe.h "#include \"core/dialogs/dialog_model.h\"" "core/menus/probe.h: .*${wrong_way}")
probe(interchange/probe.cpp "#include \"core/dialogs/settings_script.h\"\n#include \"core/menus/commands.h\"" accepted)
# Other spellings of the same include.
probe(image/probe.cpp "#include <core/settings/settings.h>" "core/image/probe.cpp: .*${wrong_way}")
probe(image/probe.cpp "  #  include \"core/settings/settings.h\"" "core/image/probe.cpp: .*${wrong_way}")
probe(image/probe.cpp "#include \"../settings/settings.h\"" "core/image/probe.cpp: .*include core headers as")
probe(image/probe.cpp "#include \"core/image/../settings/settings.h\"" "core/image/probe.cpp: .*include core headers as")
probe(image/probe.cpp "#include \"core/string_table.h\"" "core/image/probe.cpp: .*live in its folders")
# Files outside the declared layers.
probe(probe.h "#pragma once" "core/probe.h lies outside every layer")
probe(extra/probe.h "#pragma once" "core/extra/ is not a declared layer")

# Downward, however far, and text that is not an include.
probe(app/probe.cpp "#include \"core/editor/cell_text.h\"\n#include \"core/image/radio_image.h\"\n#include \"core/base/prompter.h\"" accepted)
probe(document/probe.cpp "#include \"core/image/fields.h\"\n#include \"core/document/radio_data.h\"" accepted)
probe(dialogs/probe.h "#include \"core/document/radio_data.h\"\n#include \"core/settings/settings.h\"\n#include \"core/base/prompter.h\"" accepted)
probe(app/probe.cpp "#include \"core/dialogs/dialog_model.h\"" accepted)
probe(report/probe.cpp "#include \"core/document/radio_data.h\"\n#include \"core/settings/settings.h\"" accepted)
probe(alignment/probe.cpp "#include \"core/link/clone.h\"\n#include \"core/document/radio_data.h\"" accepted)
probe(image/probe.cpp "// #include \"core/settings/settings.h\"\n#include <vector>" accepted)

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
