# A patch made for the tests only: the engine and the shell with content of their own.
set(PATCH_NUMBER 9901)
set(PATCH_VERSION 1.0.0.901)
set(PATCH_DESCRIPTION "The test patch renames one taxon, writes one note and dates two panels.\\r\\n")
