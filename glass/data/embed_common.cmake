# What both table scripts share: their input's lines after the expected header, numbers checked,
# and the generated source written only where it changed (no rebuild for an unchanged table).

# The CSV's lines after its header, which must be `expected`.
function(siravox_table_lines input expected out)
  file(STRINGS "${input}" lines ENCODING UTF-8)
  list(POP_FRONT lines header)
  if(NOT header STREQUAL "${expected}")
    message(FATAL_ERROR "${input}: unexpected header '${header}'")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Stops on any value of the list that is no decimal number.
function(siravox_require_numbers values what line)
  foreach(v IN LISTS values)
    if(NOT v MATCHES "^[-+]?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?$")
      message(FATAL_ERROR "${INPUT}: ${what} '${v}' is no number: ${line}")
    endif()
  endforeach()
endfunction()

function(siravox_write_table output text)
  file(WRITE "${output}.tmp" "${text}")
  file(COPY_FILE "${output}.tmp" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${output}.tmp")
endfunction()
