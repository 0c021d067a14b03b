# Patch 0613 as the build names it: its number, the version of its program (the fourth number
# is the revision) and the text its window shows, with the line break it has always ended with.
set(PATCH_NUMBER 0613)
set(PATCH_VERSION 1.0.0.771)
set(PATCH_DESCRIPTION "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus System and will update taxonomy and notes in multiple Quanta systems.\\r\\n")
