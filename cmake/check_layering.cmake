# cmake -DROOT=<source folder> -P check_layering.cmake
#
# Fails, naming each file and line, when an include crosses the floors of
# the house: a lower area including an area above it, any of them including
# a subsystem, a subsystem including another subsystem (or the shell), or
# the administrator's tool including more than the lowest areas. Every
# source file counts, whatever its ending (.h, .hpp, .cpp, .cc ...), and an
# include is named from the source folder: a relative one ("../x.h",
# "./x.h") is refused outright, since it could name any floor. A top folder
# the lists below do not know fails too, so that a new area is placed on
# its floor before its first include. The shell (app/) is left out here: it
# registers the subsystems' screens, and check_app_includes.cmake holds it.
# check_layering_selftest.cmake runs this over small trees that break each
# rule and expects each refused.

if(NOT ROOT)
  message(FATAL_ERROR "check_layering: pass -DROOT=<source folder>")
endif()

# The lower areas, lowest first: each may include only those before it.
set(lower database services access kit masterdata documents)
# The subsystems: each may include every lower area, never another
# subsystem nor the shell.
set(subsystems admin secretariat sending centres parties items viewers contracts assets statements desk)
# The administrator's tool stands on the lowest areas alone.
set(tool_areas database services access)
# Folders that are no area of the product: the shell, the tool, tests,
# benchmarks, build scripts and tools.
set(others app admin_tool tests bench cmake tools)

set(source_globs *.h *.hh *.hpp *.hxx *.inl *.ipp *.c *.cc *.cpp *.cxx)

set(failures "")

# The line of `text` on which `at` (a character offset) stands.
function(line_of text at out)
  string(SUBSTRING "${text}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks line)
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# Appends to `failures` every include in the files below `folder` that
# names one of `forbidden` (folder names), and every relative include.
function(check_folder folder forbidden)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    return()
  endif()
  set(globs "")
  foreach(g ${source_globs})
    list(APPEND globs ${ROOT}/${folder}/${g})
  endforeach()
  file(GLOB_RECURSE files ${globs})
  set(found "${failures}")
  list(JOIN forbidden "|" names)
  set(include_re "\n[ \t]*#[ \t]*include[ \t]*[\"<](${names})/[^\">\n]*[\">]")
  set(relative_re "\n[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\.?/[^\">\n]*[\">]")
  foreach(file ${files})
    file(READ ${file} text)
    set(text "\n${text}")
    file(RELATIVE_PATH rel ${ROOT} ${file})
    if(forbidden)
      string(REGEX MATCHALL "${include_re}" includes "${text}")
      foreach(inc ${includes})
        string(FIND "${text}" "${inc}" at)
        line_of("${text}" ${at} line)
        math(EXPR line "${line} + 1")
        string(REGEX REPLACE ".*[\"<](([^/]+)/[^\">]*)[\">]$" "\\1;\\2" target "${inc}")
        list(GET target 0 path)
        list(GET target 1 area)
        list(APPEND found "${rel}:${line}: includes ${path}: ${folder}/ may not include ${area}/")
      endforeach()
    endif()
    string(REGEX MATCHALL "${relative_re}" relatives "${text}")
    foreach(inc ${relatives})
      string(FIND "${text}" "${inc}" at)
      line_of("${text}" ${at} line)
      math(EXPR line "${line} + 1")
      string(REGEX REPLACE ".*[\"<]([^\">]*)[\">]$" "\\1" path "${inc}")
      list(APPEND found "${rel}:${line}: includes ${path}: an include is named from the source folder, never relative")
    endforeach()
  endforeach()
  set(failures "${found}" PARENT_SCOPE)
endfunction()

set(above ${lower} ${subsystems} app admin_tool)
foreach(area ${lower})
  list(REMOVE_ITEM above ${area})
  check_folder(${area} "${above}")
endforeach()

foreach(subsystem ${subsystems})
  set(forbidden ${subsystems} app admin_tool)
  list(REMOVE_ITEM forbidden ${subsystem})
  check_folder(${subsystem} "${forbidden}")
endforeach()

set(forbidden ${lower} ${subsystems} app)
list(REMOVE_ITEM forbidden ${tool_areas})
check_folder(admin_tool "${forbidden}")

# A top folder of sources no list knows has no floor yet.
file(GLOB tops RELATIVE ${ROOT} ${ROOT}/*)
set(known ${lower} ${subsystems} ${others})
foreach(top ${tops})
  if(NOT IS_DIRECTORY ${ROOT}/${top} OR top MATCHES "^(\\.|build)")
    continue()
  endif()
  list(FIND known ${top} at)
  if(at GREATER -1)
    continue()
  endif()
  set(globs "")
  foreach(g ${source_globs})
    list(APPEND globs ${ROOT}/${top}/${g})
  endforeach()
  file(GLOB_RECURSE sources ${globs})
  if(sources)
    list(APPEND failures "${top}/: a top folder of sources that cmake/check_layering.cmake does not know: place it among the lower areas or the subsystems")
  endif()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" lines)
  message(FATAL_ERROR "${count} include(s) across the floors of the house:\n${lines}")
endif()
message(STATUS "layering: every include keeps to its floor")
