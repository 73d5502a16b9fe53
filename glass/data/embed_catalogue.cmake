# Turns the glass catalogue (CSV: maker,name,nd,vd,glass_code,status) into a C++ table.
# Usage: cmake -DINPUT=glass-catalogue.csv -DOUTPUT=table.cpp -P embed_catalogue.cmake
include(${CMAKE_CURRENT_LIST_DIR}/embed_common.cmake)
siravox_table_lines("${INPUT}" "maker,name,nd,vd,glass_code,status" lines)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${INPUT}: quotes or backslashes are not expected: ${line}")
  endif()
  if(NOT line MATCHES "^([^,]*),([^,]*),([^,]*),([^,]*),([^,]*),([^,]*)$")
    message(FATAL_ERROR "${INPUT}: expected 6 fields: ${line}")
  endif()
  set(maker "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(nd "${CMAKE_MATCH_3}")
  set(vd "${CMAKE_MATCH_4}")
  set(code "${CMAKE_MATCH_5}")
  set(status "${CMAKE_MATCH_6}")
  if(NOT nd MATCHES "^[0-9]+(\\.[0-9]+)?$" OR NOT vd MATCHES "^[0-9]+(\\.[0-9]+)?$")
    message(FATAL_ERROR "${INPUT}: nd and vd must be numbers: ${line}")
  endif()
  string(APPEND body "    {\"${maker}\", \"${name}\", ${nd}, ${vd}, \"${code}\", \"${status}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
siravox_write_table("${OUTPUT}" "// Generated from glass-catalogue.csv at build time; do not edit.
#include \"glass/catalogue.h\"

namespace {
constexpr GlassEntry entries[] = {
${body}};
} // namespace

std::span<const GlassEntry> GlassCatalogue()
{
    return entries;
}
")
