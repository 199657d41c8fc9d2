# cmake -DROOT=<source folder> -P check_layering.cmake
#
# Fails, naming each file and line, when an include crosses the floors of
# the house: a lower area including an area above it, any of them including
# a subsystem, or a subsystem including another subsystem (or the shell).
# The shell (app/) is left out here: it registers the subsystems' screens
# and its print classes are being moved out of it separately.

if(NOT ROOT)
  message(FATAL_ERROR "check_layering: pass -DROOT=<source folder>")
endif()

# The lower areas, lowest first: each may include only those before it.
set(lower database services access kit masterdata documents)
# The subsystems: each may include every lower area, never another
# subsystem nor the shell.
set(subsystems admin secretariat sending centres parties items viewers contracts assets statements desk)

set(failures "")

# Appends to `failures` every include in the files below `folder` that
# names one of `forbidden` (folder names).
function(check_folder folder forbidden)
  if(NOT IS_DIRECTORY ${ROOT}/${folder} OR NOT forbidden)
    return()
  endif()
  list(JOIN forbidden "|" names)
  set(include_re "\n[ \t]*#[ \t]*include[ \t]*[\"<](${names})/[^\">\n]*[\">]")
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  set(found "${failures}")
  foreach(file ${files})
    file(READ ${file} text)
    set(text "\n${text}")
    string(REGEX MATCHALL "${include_re}" includes "${text}")
    foreach(inc ${includes})
      string(FIND "${text}" "${inc}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      file(RELATIVE_PATH rel ${ROOT} ${file})
      string(REGEX REPLACE ".*[\"<](([^/]+)/[^\">]*)[\">]$" "\\1;\\2" target "${inc}")
      list(GET target 0 path)
      list(GET target 1 area)
      list(APPEND found "${rel}:${line}: includes ${path}: ${folder}/ may not include ${area}/")
    endforeach()
  endforeach()
  set(failures "${found}" PARENT_SCOPE)
endfunction()

set(above ${lower} ${subsystems} app)
foreach(area ${lower})
  list(REMOVE_ITEM above ${area})
  check_folder(${area} "${above}")
endforeach()

foreach(subsystem ${subsystems})
  set(others ${subsystems} app)
  list(REMOVE_ITEM others ${subsystem})
  check_folder(${subsystem} "${others}")
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" lines)
  message(FATAL_ERROR "${count} include(s) across the floors of the house:\n${lines}")
endif()
message(STATUS "layering: every include keeps to its floor")
