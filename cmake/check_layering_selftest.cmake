# cmake -DWORK=<empty folder> -DCHECK=<check_layering.cmake> -P check_layering_selftest.cmake
#
# The layering guard's own test: it writes small trees below WORK, one for
# each form of include the guard must refuse and one that keeps every rule,
# runs the guard over each, and fails unless each broken tree is refused
# with its own reason and the sound one passes.

if(NOT WORK OR NOT CHECK)
  message(FATAL_ERROR "check_layering_selftest: pass -DWORK=<folder> -DCHECK=<check_layering.cmake>")
endif()
# The trees go into a folder of this run's own below WORK, so that two runs
# of the tests over one build folder never write into each other's trees.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}/${run}")

# Writes `text` (an include line) into `file` of the tree `name`, beside a
# sound file of every area so that each tree is otherwise whole.
function(make_tree name file text)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/database/connection.h "#pragma once\n")
  file(WRITE ${tree}/kit/grid.h "#pragma once\n#include \"database/connection.h\"\n")
  file(WRITE ${tree}/secretariat/letters.cpp "#include \"kit/grid.h\"\n#include <QString>\n")
  file(WRITE ${tree}/admin_tool/main.cpp "#include \"database/connection.h\"\n")
  file(WRITE ${tree}/app/shell.cpp "#include \"secretariat/letters.h\"\n")
  file(WRITE ${tree}/tests/tst_any.cpp "#include \"../secretariat/letters.cpp\"\n")
  if(file)
    file(WRITE ${tree}/${file} "// a file of the tree\n${text}\n")
  endif()
endfunction()

set(failures "")

# Runs the guard over tree `name`; `expected`, when given, is a text its
# refusal must hold (otherwise the tree must pass).
function(expect name expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake folds a long message over several lines: blanks are compared as one.
  string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
  set(found "${failures}")
  if(expected)
    string(FIND "${said}" "${expected}" at)
    if(code EQUAL 0 OR at EQUAL -1)
      list(APPEND found "${name}: not refused with \"${expected}\":\n${said}")
    endif()
  elseif(NOT code EQUAL 0)
    list(APPEND found "${name}: a sound tree was refused:\n${said}")
  endif()
  set(failures "${found}" PARENT_SCOPE)
endfunction()

make_tree(sound "" "")
expect(sound "")

make_tree(upward database/store.cpp "#include \"kit/grid.h\"")
expect(upward "database/store.cpp:2: includes kit/grid.h: database/ may not include kit/")

make_tree(across secretariat/books.h "#include \"contracts/contract.h\"")
expect(across "secretariat/books.h:2: includes contracts/contract.h: secretariat/ may not include contracts/")

make_tree(relative kit/list.cpp "#include \"../secretariat/letters.h\"")
expect(relative "kit/list.cpp:2: includes ../secretariat/letters.h: an include is named from the source folder, never relative")

make_tree(same_folder_relative secretariat/inbox.cpp "#  include \"./letters.h\"")
expect(same_folder_relative "secretariat/inbox.cpp:2: includes ./letters.h: an include is named from the source folder")

make_tree(hpp services/format.hpp "#include <documents/kinds.h>")
expect(hpp "services/format.hpp:2: includes documents/kinds.h: services/ may not include documents/")

make_tree(tool admin_tool/restore.cpp "#include \"kit/grid.h\"")
expect(tool "admin_tool/restore.cpp:2: includes kit/grid.h: admin_tool/ may not include kit/")

make_tree(into_tool kit/admin.h "#include \"admin_tool/main.h\"")
expect(into_tool "kit/admin.h:2: includes admin_tool/main.h: kit/ may not include admin_tool/")

make_tree(unknown_top reports/sheet.cpp "#include \"kit/grid.h\"")
expect(unknown_top "reports/: a top folder of sources that cmake/check_layering.cmake does not know")

if(failures)
  list(JOIN failures "\n" lines)
  message(FATAL_ERROR "the layering guard let through:\n${lines}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "layering guard: every forbidden form refused, the sound tree passed")
