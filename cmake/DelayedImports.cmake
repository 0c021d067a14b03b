# The window's system DLLs are loaded at the first call of one of their functions rather than
# when the program starts: Wine makes loading user32 (and with it gdi32 and comctl32) cost
# about 40 ms, which an unattended run that opens no window need not pay. MinGW's delay-load
# import libraries are made at configure time from its own import libraries (every function
# each one names), and the headers' dllimport is switched off for these DLLs, so that a call
# reaches its delay-load thunk, which the linker would otherwise leave out.
# ORVA_DELAYED_IMPORTS: the libraries to link in place of -luser32, -lgdi32 and -lcomctl32.
set(ORVA_DELAYED_IMPORTS "")
add_compile_definitions(_USER32_ _GDI32_ _COMCTL32_)
foreach(dll user32 gdi32 comctl32)
  find_library(ORVA_IMPORT_LIBRARY_${dll} NAMES ${dll} REQUIRED)
  execute_process(COMMAND ${CMAKE_NM} ${ORVA_IMPORT_LIBRARY_${dll}} OUTPUT_VARIABLE symbols ERROR_QUIET)
  # "__imp__Name@8" on x86 (the stdcall name the def file keeps), "__imp_Name" on x64.
  string(REGEX MATCHALL " I __imp_[^\n]+" imports "${symbols}")
  list(REMOVE_DUPLICATES imports)
  set(exports "")
  foreach(import ${imports})
    string(REGEX REPLACE "^ I __imp_" "" name "${import}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "^_" "" name "${name}")
    endif()
    string(APPEND exports "${name}\n")
  endforeach()
  set(folder ${CMAKE_BINARY_DIR}/delayed-imports)
  file(WRITE ${folder}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
  execute_process(COMMAND ${CMAKE_DLLTOOL} -d ${folder}/${dll}.def -D ${dll}.dll -y ${folder}/lib${dll}-delayed.a
                  RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make the delay-load library for ${dll}.dll")
  endif()
  list(APPEND ORVA_DELAYED_IMPORTS ${folder}/lib${dll}-delayed.a)
endforeach()
