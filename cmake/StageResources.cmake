# Copies the resources sources into the staged resources folder (cmake -P, with SOURCE and DEST).
# The desktop entry and MIME type belong to the desktop, not to the program's own folder.
file(MAKE_DIRECTORY ${DEST})
if(EXISTS ${SOURCE})
    file(COPY ${SOURCE}/ DESTINATION ${DEST} PATTERN desktop EXCLUDE)
endif()
