# vorro_runtime_library(VAR LIBRARY_FILE): for a library the program opens itself (dlopen) when
# first needed instead of linking it. Sets VAR to the library's soname (the name to open: the
# ABI the headers were built against) and adds the Debian package that ships it, with that
# package's own minimum version (its shlibs entry), to the global property
# VORRO_RUNTIME_LIBRARY_DEPENDS: dpkg-shlibdeps sees only linked libraries, so the package rules
# in dist/ list these by hand from it.
function(vorro_runtime_library var file)
  get_filename_component(real "${file}" REALPATH)
  set(soname "")
  if(CMAKE_OBJDUMP)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${real}" OUTPUT_VARIABLE dump ERROR_QUIET)
    string(REGEX MATCH "SONAME +([^ \n]+)" _ "${dump}")
    set(soname "${CMAKE_MATCH_1}")
  endif()
  if(NOT soname)
    message(FATAL_ERROR "cannot read the soname of ${real} (objdump: '${CMAKE_OBJDUMP}')")
  endif()
  set(${var} "${soname}" PARENT_SCOPE)

  find_program(VORRO_DPKG_QUERY dpkg-query)
  if(NOT VORRO_DPKG_QUERY)
    return()
  endif()
  execute_process(COMMAND "${VORRO_DPKG_QUERY}" -S "${real}" OUTPUT_VARIABLE owner ERROR_QUIET
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "${real} belongs to no Debian package; the package will not depend on it")
    return()
  endif()
  string(REGEX REPLACE ":.*" "" package "${owner}")
  string(STRIP "${package}" package)
  set(depends "${package}")
  # "libcurl.so.4" is listed as "libcurl 4 libcurl4 (>= 7.88.1)" in the package's shlibs.
  if(soname MATCHES "^(.+)\\.so\\.(.+)$")
    set(shlibs_key "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ")
    execute_process(COMMAND "${VORRO_DPKG_QUERY}" --control-show "${package}" shlibs
                    OUTPUT_VARIABLE shlibs ERROR_QUIET)
    string(REPLACE "\n" ";" shlibs_lines "${shlibs}")
    foreach(line ${shlibs_lines})
      string(FIND "${line}" "${shlibs_key}" at)
      if(at EQUAL 0)
        string(LENGTH "${shlibs_key}" skip)
        string(SUBSTRING "${line}" ${skip} -1 depends)
        string(STRIP "${depends}" depends)
        break()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY VORRO_RUNTIME_LIBRARY_DEPENDS "${depends}")
endfunction()
