# Writes one flavour of the extension: OUT is HEAD, then the shared KeyvaneShell.js, then TAIL.
# Run with cmake -P at build time, so an edit of any part remakes the file.
file(READ ${HEAD} head)
file(READ ${CORE} core)
file(READ ${TAIL} tail)
file(WRITE ${OUT}.tmp "${head}${core}${tail}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
