# Turns the dispersion catalogue (CSV, see the README's glass section) into a C++ table.
# Usage: cmake -DINPUT=glass-dispersion.csv -DOUTPUT=table.cpp -P embed_dispersion.cmake
cmake_minimum_required(VERSION 3.25)  # a list keeps its empty fields
include(${CMAKE_CURRENT_LIST_DIR}/embed_common.cmake)
siravox_table_lines("${INPUT}"
  "maker,name,formula,coefficients,lambda_min_um,lambda_max_um,temperature_c,nd,vd,thermal,glass_code,status" lines)
set(body "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${INPUT}: quotes or backslashes are not expected: ${line}")
  endif()
  if(line MATCHES ";")
    message(FATAL_ERROR "${INPUT}: semicolons are not expected: ${line}")
  endif()
  string(REPLACE "," ";" fields "${line}")
  list(LENGTH fields nfields)
  if(NOT nfields EQUAL 12)
    message(FATAL_ERROR "${INPUT}: expected 12 fields: ${line}")
  endif()
  list(GET fields 0 maker)
  list(GET fields 1 name)
  list(GET fields 2 formula)
  list(GET fields 3 coefficients)
  list(GET fields 4 lmin)
  list(GET fields 5 lmax)
  list(GET fields 6 t0)
  list(GET fields 7 nd)
  list(GET fields 8 vd)
  list(GET fields 9 thermal)
  if(NOT formula MATCHES "^[1235]$")
    message(FATAL_ERROR "${INPUT}: formula ${formula} is not one of 1, 2, 3, 5: ${line}")
  endif()
  if(t0 STREQUAL "")
    set(t0 20)
  endif()
  siravox_require_numbers("${lmin};${lmax};${t0}" "a wavelength or temperature" "${line}")
  foreach(v nd vd)
    if("${${v}}" STREQUAL "")
      set(${v} "NAN")
    else()
      siravox_require_numbers("${${v}}" ${v} "${line}")
    endif()
  endforeach()
  string(REPLACE " " ";" cs "${coefficients}")
  list(LENGTH cs count)
  if(count GREATER 15 OR count EQUAL 0)
    message(FATAL_ERROR "${INPUT}: 1 to 15 coefficients expected: ${line}")
  endif()
  siravox_require_numbers("${cs}" coefficient "${line}")
  string(REPLACE ";" ", " clist "${cs}")
  if(thermal STREQUAL "")
    set(tpart "false, {}")
  else()
    string(REPLACE " " ";" ts "${thermal}")
    list(LENGTH ts tcount)
    if(NOT tcount EQUAL 6)
      message(FATAL_ERROR "${INPUT}: 6 thermal constants expected: ${line}")
    endif()
    siravox_require_numbers("${ts}" "thermal constant" "${line}")
    string(REPLACE ";" ", " tlist "${ts}")
    set(tpart "true, {${tlist}}")
  endif()
  string(APPEND body "    {\"${maker}\", \"${name}\", ${formula}, {${clist}}, ${count}, ${lmin}, ${lmax}, ${t0}, ${tpart}, ${nd}, ${vd}},\n")
endforeach()
siravox_write_table("${OUTPUT}" "// Generated from glass-dispersion.csv at build time; do not edit.
#include \"glass/dispersion.h\"

#include <cmath>

namespace {
const DispersionGlass entries[] = {
${body}};
} // namespace

std::span<const DispersionGlass> DispersionCatalogue()
{
    return entries;
}
")
