# cmake -DROOT=<source folder> -P check_latin1_literals.cmake
#
# Fails, naming each file and line, on a Latin-1 literal holding a byte
# outside ASCII: QLatin1String("..."), QLatin1StringView("..."),
# QLatin1Char('...') or "..."_L1 with Persian text in it. The source files
# are UTF-8, so such a literal reads each byte of a Persian letter as a
# Latin-1 character of its own and never equals the text it shows: a
# comparison with it is always false. Persian text goes in QStringLiteral
# or u"..." instead.
#
# Every folder of the source tree is read (tests and benchmarks too), build
# trees and hidden folders apart.

if(NOT ROOT)
  message(FATAL_ERROR "check_latin1_literals: pass -DROOT=<source folder>")
endif()

file(GLOB children RELATIVE ${ROOT} ${ROOT}/*)
set(folders "")
foreach(child ${children})
  if(IS_DIRECTORY ${ROOT}/${child} AND NOT child MATCHES "^\\." AND NOT EXISTS ${ROOT}/${child}/CMakeCache.txt)
    list(APPEND folders ${child})
  endif()
endforeach()

# A string or character literal, escapes kept inside it.
set(string_literal "\"([^\"\\\\\n]|\\\\.)*\"")
set(char_literal "'([^'\\\\\n]|\\\\.)*'")
set(space "[ \t\r\n]*")
set(latin1_re "QLatin1(String|StringView|Char)${space}[({]${space}(${string_literal}|${char_literal})|${string_literal}_L1")
# Any byte outside printable ASCII, tab and line ends.
set(outside_ascii "[^ -~\t\r\n]")

set(failures "")
foreach(folder ${folders})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(READ ${file} text)
    string(FIND "${text}" "QLatin1" latin1_at)
    string(FIND "${text}" "_L1" suffix_at)
    if(latin1_at EQUAL -1 AND suffix_at EQUAL -1)
      continue()
    endif()
    # Semicolons would split the matches as a list.
    string(REPLACE ";" "<semicolon>" text "${text}")
    set(text "\n${text}")
    string(REGEX MATCHALL "${latin1_re}" literals "${text}")
    set(from 0)
    foreach(literal ${literals})
      string(SUBSTRING "${text}" ${from} -1 rest)
      string(FIND "${rest}" "${literal}" at)
      math(EXPR at "${from} + ${at}")
      string(LENGTH "${literal}" length)
      math(EXPR from "${at} + ${length}")
      if(NOT literal MATCHES "${outside_ascii}")
        continue()
      endif()
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      file(RELATIVE_PATH rel ${ROOT} ${file})
      list(APPEND failures "${rel}:${line}: ${literal}")
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" lines)
  message(FATAL_ERROR "${count} Latin-1 literal(s) holding text outside ASCII (use QStringLiteral):\n${lines}")
endif()
message(STATUS "latin1_literals: every Latin-1 literal is plain ASCII")
