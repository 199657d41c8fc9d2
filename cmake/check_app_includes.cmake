# cmake -DSOURCE_DIR=<tree> -P check_app_includes.cmake
#
# The shell (app/) never knows a subsystem's screens, prints or rules: it
# reaches them through the folder's registration (`<folder>/<folder>_forms.h`,
# or another `*_forms.h` at the folder's top) and the registries behind it.
# Fails when a file under app/ includes any other header of a subsystem,
# saying why: a screen or print header by its name (_form, _screen, _view,
# _views, _print, _prints or _layouts), one declaring a Qt object class
# (Q_OBJECT) or a print (report_context, print_form_def, report_preview), or
# else any header that is not the folder's registration.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_app_includes: SOURCE_DIR not given")
endif()

set(subsystems admin secretariat sending centres parties items viewers contracts assets statements desk)

# The print button's own files include no subsystem header at all.
set(no_subsystem_at_all app/printing/print_command.cpp app/printing/print_command.h app/printing/print_dispatch.cpp
  app/printing/print_dispatch.h)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h)
list(SORT files)
set(offences "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT header MATCHES "^([a-z_]+)/(.+)$")
      continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    set(rest ${CMAKE_MATCH_2})
    if(NOT folder IN_LIST subsystems)
      continue()
    endif()
    if(file IN_LIST no_subsystem_at_all)
      list(APPEND offences "  ${file} includes ${header}: the print button knows no subsystem")
      continue()
    endif()
    if(rest MATCHES "^[a-z_]+_forms\\.h$")
      continue()   # the folder's registration
    endif()
    set(why "not the folder's registration")
    if(rest MATCHES "_(form|screen|view|views|print|prints|layouts)\\.h$")
      set(why "a screen or print header by its name")
    elseif(EXISTS ${SOURCE_DIR}/${header})
      file(READ ${SOURCE_DIR}/${header} text)
      if(text MATCHES "Q_OBJECT")
        set(why "declares a screen (Q_OBJECT)")
      elseif(text MATCHES "report_context|print_form_def|report_preview")
        set(why "declares a print")
      endif()
    endif()
    list(APPEND offences "  ${file} includes ${header}: ${why}")
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "The shell includes a subsystem's header other than the folder's registration "
                      "(register it from <folder>_forms.cpp instead):\n${text}")
endif()
message(STATUS "app/ includes of the subsystems only their registrations (${CMAKE_CURRENT_LIST_FILE})")
