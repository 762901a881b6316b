# settings store, print database, report engine, print and setup panels

# The two stores need no widgets: nettar-calc reads the settings store too.
target_sources(nettar_storage PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/sqlconnection.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sqlconnection.h
    ${CMAKE_CURRENT_SOURCE_DIR}/settingsstore.cpp
)
