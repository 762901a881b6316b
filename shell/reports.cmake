# The report layouts without widgets (lookup, parts, fill, working page,
# rendering, PDF): the desktop program and nettar-calc both link it.
add_library(nettar_reports STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/reportlayout.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportlayout.h
)
target_link_libraries(nettar_reports PUBLIC nettar_storage Qt6::Gui)

# The shipped report layouts, as resources under :/reports. A new layout is a
# file dropped into reports/ (and its table in the print catalogue).
file(GLOB nettar_report_layouts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/reports/*.html)
qt_add_resources(nettar_reports "report_layouts"
    PREFIX "/reports"
    BASE ${PROJECT_SOURCE_DIR}/reports
    FILES ${nettar_report_layouts})

# report engine, report window, print and setup panels
target_link_libraries(nettar_shell PUBLIC nettar_reports)
target_sources(nettar_shell PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.h
    ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.h
    ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.h
    ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.h
)
