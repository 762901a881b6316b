# report engine, report window, print and setup panels
target_sources(nettar_shell PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportengine.h
    ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reportwindow.h
    ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/printpanel.h
    ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.cpp ${CMAKE_CURRENT_SOURCE_DIR}/setuppanel.h
)

# The shipped report layouts, as resources under :/reports. A new layout is a
# file dropped into reports/ (and its table in the print catalogue).
file(GLOB nettar_report_layouts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/reports/*.html)
qt_add_resources(nettar_shell "report_layouts"
    PREFIX "/reports"
    BASE ${PROJECT_SOURCE_DIR}/reports
    FILES ${nettar_report_layouts})
