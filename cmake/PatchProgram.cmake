# orva_patch_program(TARGET FOLDER): the patch in FOLDER and the program that applies it.
# FOLDER holds the patch's content (PatchContent.h declares Patch<number>::Script) and
# Patch.cmake, which names the patch once: PATCH_NUMBER, PATCH_VERSION
# (major.minor.patch.revision) and PATCH_DESCRIPTION. From them come the patch's definition
# (ThisPatch(), from patchengine/ThisPatch.cpp.in), the object library orva_<folder's name>
# that the patch's tests link too, and the program TARGET, named ORVAPatch-<number>, built from
# the shell's code with the patch's objects linked in, so that it applies that patch and no
# other. On Windows the program carries the patch's version
# resource and manifest. TARGET's properties ORVA_PROGRAM_TITLE and ORVA_VERSION hold what they
# say, for the tests, and ORVA_PATCH_LIBRARY the patch's object library.
set(ORVA_PATCH_PROGRAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../src)

function(orva_patch_program target folder)
  include(${folder}/Patch.cmake)
  get_filename_component(patch ${folder} NAME)
  set(ORVA_PATCH_NAME "Patch ${PATCH_NUMBER}")
  set(ORVA_PROGRAM_TITLE "ORVA Patch ${PATCH_NUMBER}")
  set(ORVA_FILE_NAME "ORVAPatch-${PATCH_NUMBER}")
  string(REPLACE "." ";" version_parts ${PATCH_VERSION})
  list(GET version_parts 0 ORVA_VERSION_MAJOR)
  list(GET version_parts 1 ORVA_VERSION_MINOR)
  list(GET version_parts 2 ORVA_VERSION_PATCH)
  list(GET version_parts 3 ORVA_VERSION_REVISION)

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${patch}-generated)
  set(src ${ORVA_PATCH_PROGRAM_SOURCES})
  set(ORVA_PATCH_FOLDER ${patch})
  configure_file(${src}/patchengine/ThisPatch.cpp.in ${generated}/ThisPatch.cpp @ONLY)
  file(GLOB patch_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(orva_${patch} OBJECT ${patch_sources} ${generated}/ThisPatch.cpp)
  get_filename_component(patch_parent ${folder} DIRECTORY)
  target_include_directories(orva_${patch} PUBLIC ${patch_parent})
  target_link_libraries(orva_${patch} PUBLIC orva_patchengine)

  if(WIN32)
    # What a file's Properties page shows: the bitness in the description, and in the
    # copyright the year of SOURCE_DATE_EPOCH (the commit's), so that a rebuild gives the same
    # bytes. The icon is made from the window's XPM icon by scripts/make-windows-icon.py.
    set(resources ${src}/shell/windows/resources)
    set(ORVA_ICON_FILE ${resources}/orva_patch_icon.ico)
    set(ORVA_MANIFEST_FILE ${generated}/ORVAPatch.manifest)
    math(EXPR ORVA_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
    string(TIMESTAMP ORVA_COPYRIGHT_YEAR "%Y" UTC)
    configure_file(${resources}/ORVAPatch.manifest.in ${ORVA_MANIFEST_FILE} @ONLY)
    configure_file(${resources}/ORVAPatch.rc.in ${generated}/ORVAPatch.rc @ONLY)
    set_property(SOURCE ${generated}/ORVAPatch.rc APPEND PROPERTY OBJECT_DEPENDS
      ${ORVA_ICON_FILE} ${ORVA_MANIFEST_FILE})
    add_executable(${target} WIN32 ${src}/shell/windows/main/main.cpp ${generated}/ORVAPatch.rc)
    target_link_options(${target} PRIVATE -municode)
    target_link_libraries(${target} PRIVATE orva_windows orva_${patch})
  else()
    add_executable(${target} ${src}/shell/gui/main/main.cpp)
    target_link_libraries(${target} PRIVATE orva_gui orva_${patch})
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ORVA_FILE_NAME}
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    ORVA_PROGRAM_TITLE ${ORVA_PROGRAM_TITLE}
    ORVA_VERSION ${PATCH_VERSION}
    ORVA_PATCH_LIBRARY orva_${patch})
endfunction()
