# Refuses an include of a folder that the including folder may not use, by
# whatever path it is written: "prison/x.h", "../prison/x.h", <prison/x.h>,
# and a forward declaration of a class defined in such a folder.
# Each include is resolved as the compiler would (first beside the file, then
# from the roots src/ and tests/), and the folder it lands in is compared with
# the folders this one may use. Run by the build before a folder compiles:
#
#   cmake -DFOLDER=<name> -DFILES=<list file> -DALLOWED=<a,b,...>
#         [-DREFUSE_LOOKUPS=ON] -DSOURCE_DIR=<repo> -DSTAMP=<file> -P check_includes.cmake
#
# With REFUSE_LOOKUPS (the game's folders) it also refuses a system looked up
# rather than handed over: GetSystem<, FindSystem, or a scene search
# (FindObjectOfType, FindObjectsOfType) for a class whose name ends in System.
#
# A folder is named by its place under the repository: "prison" is src/prison,
# "engine/core" is src/engine/core, "tests/prison" is tests/prison; "app" and
# "bench" are the top folders of the same names. Files outside these folders
# (the system's headers) are not the layers' business.
cmake_minimum_required(VERSION 3.25)

foreach(var FOLDER FILES ALLOWED SOURCE_DIR STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_includes: ${var} is not set")
  endif()
endforeach()

# The folder a path in the repository belongs to, or "" for one outside it.
function(folder_of path out)
  cmake_path(IS_PREFIX SOURCE_DIR "${path}" NORMALIZE inside)
  if(NOT inside)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE rel)
  string(REPLACE "/" ";" parts "${rel}")
  list(LENGTH parts n)
  list(GET parts 0 top)
  set(folder "")
  if(top STREQUAL "src" AND n GREATER 2)
    list(GET parts 1 f)
    set(folder "${f}")
    if(f STREQUAL "engine" AND n GREATER 3)
      list(GET parts 2 part)
      set(folder "engine/${part}")
    endif()
  elseif(top STREQUAL "tests" AND n GREATER 2)
    list(GET parts 1 f)
    set(folder "tests/${f}")
  elseif(top MATCHES "^(app|bench)$")
    set(folder "${top}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(STRINGS "${FILES}" files)

# Where each class of src/ is defined, so that a forward declaration of a
# class of a folder above ("class PrisonComponent;" in data/) is refused as an
# include of it would be: the lower folder would name what it may not know.
file(GLOB_RECURSE headers "${SOURCE_DIR}/src/*.h")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" definitions REGEX "^(class|struct)[ \t]+[A-Za-z_0-9]+[ \t]*(final[ \t]*)?[:{]")
  if(NOT definitions)
    continue()
  endif()
  folder_of("${header}" definedIn)
  foreach(definition IN LISTS definitions)
    string(REGEX REPLACE "^(class|struct)[ \t]+([A-Za-z_0-9]+).*" "\\2" name "${definition}")
    list(APPEND "CLASS_${name}" "${definedIn}")
  endforeach()
endforeach()
set(errors "")
set(lookup "(GetSystem<|FindSystem|FindObjects?OfType<[A-Za-z_0-9:]*System>)")
foreach(file IN LISTS files)
  # One list element a line; the characters that mean something to a CMake
  # list (";", "[", "]", "\\") are neutralised first so lines stay whole.
  file(READ "${file}" content)
  string(REPLACE ";" "," content "${content}")
  foreach(special "[" "]" "\\")
    string(REPLACE "${special}" "_" content "${content}")
  endforeach()
  string(REPLACE "\n" ";" lines "${content}")
  get_filename_component(dir "${file}" DIRECTORY)
  folder_of("${file}" self)
  set(lineNo 0)
  foreach(line IN LISTS lines)
    math(EXPR lineNo "${lineNo} + 1")
    if(REFUSE_LOOKUPS AND NOT line MATCHES "^[ \t]*//" AND line MATCHES "${lookup}")
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE shown)
      string(APPEND errors "${shown}:${lineNo}: error: ${self} may not look a system up (${CMAKE_MATCH_1}); "
                           "a system is handed the systems it works with through its slots (DeclareInjections)\n")
      continue()
    endif()
    if(line MATCHES "^[ \t]*(class|struct)[ \t]+([A-Za-z_0-9]+)[ \t]*,")
      # A forward declaration (its ";" became "," above).
      set(name "${CMAKE_MATCH_2}")
      if(DEFINED "CLASS_${name}")
        set(known FALSE)
        foreach(definedIn IN LISTS "CLASS_${name}")
          if(definedIn STREQUAL self OR definedIn IN_LIST ALLOWED)
            set(known TRUE)
          endif()
        endforeach()
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE shown)
        if(NOT known)
          string(REPLACE ";" ", " where "${CLASS_${name}}")
          string(APPEND errors "${shown}:${lineNo}: error: ${self} may not declare class ${name} "
                               "(it is a class of ${where}, which ${self} does not build on)\n")
        endif()
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    # As the compiler looks: beside the including file (quoted form only),
    # then under the project's include roots.
    set(target "")
    if(quote STREQUAL "\"" AND EXISTS "${dir}/${name}")
      set(target "${dir}/${name}")
    else()
      foreach(root "${SOURCE_DIR}/src" "${SOURCE_DIR}/tests")
        if(EXISTS "${root}/${name}")
          set(target "${root}/${name}")
          break()
        endif()
      endforeach()
    endif()
    if(target STREQUAL "")
      continue()
    endif()
    cmake_path(NORMAL_PATH target)
    folder_of("${target}" used)
    if(used STREQUAL "" OR used STREQUAL self)
      continue()
    endif()
    if(NOT used IN_LIST ALLOWED)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE shown)
      string(APPEND errors "${shown}:${lineNo}: error: ${self} may not include \"${name}\" "
                           "(it is in ${used}, which ${self} does not build on)\n")
    endif()
  endforeach()
endforeach()

if(NOT errors STREQUAL "")
  # Unwrapped, one error a line, in the compilers' form editors jump to.
  message(NOTICE "${errors}")
  string(REPLACE ";" ", " allowedText "${ALLOWED}")
  message(FATAL_ERROR "an include crosses the layers; ${FOLDER} may include only: ${allowedText}")
endif()
file(TOUCH "${STAMP}")
