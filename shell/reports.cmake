# report engine, report window, print and setup panels, on the renderer of
# render/ (linked in: the desktop program needs no module)
target_link_libraries(nettar_shell PUBLIC nettar_render)
target_sources(nettar_shell PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.h
    ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.h
    ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.h
    ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.h
)
