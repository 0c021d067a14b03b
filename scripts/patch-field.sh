#!/usr/bin/env sh
# Prints one of the names of the patch the program applies (PATCH_NUMBER, PATCH_VERSION), as
# its Patch.cmake sets it: the patch's folder is the one src/CMakeLists.txt builds the program
# from. The Makefile and the scripts take the program's file name and version from here.
# Usage: scripts/patch-field.sh FIELD   (from the project root)
set -eu
folder=$(sed -n 's|^orva_patch_program(orvapatch ${CMAKE_CURRENT_SOURCE_DIR}/\(.*\))$|\1|p' src/CMakeLists.txt)
sed -n "s/^set($1 \\([^ )]*\\))\$/\\1/p" "src/$folder/Patch.cmake"
