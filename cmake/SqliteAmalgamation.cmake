# SQLite's own engine, linked into every program statically: the amalgamation that
# scripts/fetch-sqlite.sh puts under external/sqlite/, compiled once per build (Linux, and each
# Windows bitness) as the library SQLite::SQLite3, the name CMake gives a system's libsqlite3.
set(ORVA_SQLITE_DIR ${PROJECT_SOURCE_DIR}/external/sqlite CACHE PATH "SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${ORVA_SQLITE_DIR}/sqlite3.c OR NOT EXISTS ${ORVA_SQLITE_DIR}/sqlite3.h)
  message(FATAL_ERROR "SQLite's amalgamation is missing from ${ORVA_SQLITE_DIR}; "
                      "scripts/install-deps.sh (make deps) fetches it.")
endif()
enable_language(C)
add_library(orva_sqlite3 STATIC ${ORVA_SQLITE_DIR}/sqlite3.c)
target_include_directories(orva_sqlite3 SYSTEM PUBLIC ${ORVA_SQLITE_DIR})
target_compile_definitions(orva_sqlite3 PRIVATE
  # Each connection is used by one thread at a time (the integrity check has its own).
  SQLITE_THREADSAFE=2
  SQLITE_OMIT_SHARED_CACHE
  SQLITE_DEFAULT_MEMSTATUS=0)
if(WIN32)
  target_compile_definitions(orva_sqlite3 PRIVATE
    # Nothing is loaded into the engine, and nothing is asked of it but its C API.
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_OMIT_DEPRECATED
    # Pages are read through a mapping of the file (up to 256 MB) rather than one system call
    # each, which under Wine costs several; writes at the file's position rather than through
    # an OVERLAPPED offset, which costs Wine a round trip to its server each.
    SQLITE_DEFAULT_MMAP_SIZE=268435456
    SQLITE_WIN32_NO_OVERLAPPED)
else()
  # Every function the host's SQLite ODBC driver calls: a test that loads that driver exports
  # this engine to it (ENABLE_EXPORTS), so that one engine keeps every lock on a file.
  target_compile_definitions(orva_sqlite3 PRIVATE SQLITE_ENABLE_COLUMN_METADATA)
  target_link_libraries(orva_sqlite3 PUBLIC Threads::Threads m ${CMAKE_DL_LIBS})
endif()
# SQLite's own code is not held to the program's warnings.
target_compile_options(orva_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS orva_sqlite3)
