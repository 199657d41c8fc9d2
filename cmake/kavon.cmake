# kavon_library(<folder> [DEPENDS libs...])
# One static library per folder; every .cpp/.h/.qrc below the folder belongs
# to it, so adding a file needs no edit here.
function(kavon_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER _src EXCLUDE REGEX "/tools/")
  add_library(kavon_${folder} STATIC ${_src})
  # A header added since the last build must reach moc even in an existing
  # build folder, but the moc step only watches the files it saw last time.
  # When the file list changes, its stamp is removed so the step runs again.
  string(REPLACE ";" "\n" _list "${_src}")
  set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/kavon_${folder}_sources.txt)
  set(_old_list "")
  if(EXISTS ${_list_file})
    file(READ ${_list_file} _old_list)
  endif()
  if(NOT _old_list STREQUAL "${_list}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/kavon_${folder}_autogen/timestamp)
    file(WRITE ${_list_file} "${_list}\n")
  endif()
  target_include_directories(kavon_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kavon_${folder} PUBLIC ${ARG_DEPENDS})
endfunction()

# kavon_tests(<folder> [DEPENDS libs...])
# Every tst_*.cpp in the current folder is one test program. A test whose
# source uses KAVON_DB_TEST_MAIN runs once per engine: <name>_sqlite and
# <name>_pg (the latter reads KAVON_TEST_PG and fails when it cannot connect).
function(kavon_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_file ${_tests})
    get_filename_component(_base ${_file} NAME_WE)
    string(REGEX REPLACE "^tst_" "" _short ${_base})
    set(_target ${folder}_${_short})
    add_executable(${_target} ${_file})
    target_link_libraries(${_target} PRIVATE kavon_test_support ${ARG_DEPENDS} Qt6::Test)
    file(STRINGS ${_file} _db REGEX "KAVON_DB_TEST_MAIN")
    if(_db)
      foreach(_engine sqlite pg)
        add_test(NAME ${_target}_${_engine} COMMAND ${_target})
        set_tests_properties(${_target}_${_engine} PROPERTIES
          ENVIRONMENT "KAVON_TEST_ENGINE=${_engine};QT_QPA_PLATFORM=offscreen"
          LABELS "db;${_engine}" TIMEOUT 600)
      endforeach()
    else()
      # A test that opens a test database runs on both engines.
      file(STRINGS ${_file} _uses_db REGEX "tests/support/test_database.h")
      if(_uses_db)
        message(FATAL_ERROR "${_file} opens a test database: end it with KAVON_DB_TEST_MAIN so it runs on SQLite and PostgreSQL")
      endif()
      add_test(NAME ${_target} COMMAND ${_target})
      set_tests_properties(${_target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
    endif()
  endforeach()
endfunction()
