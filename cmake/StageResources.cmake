# Copies the resources sources into the staged resources folder (cmake -P, with SOURCE and DEST).
file(MAKE_DIRECTORY ${DEST})
if(EXISTS ${SOURCE})
    file(COPY ${SOURCE}/ DESTINATION ${DEST})
endif()
