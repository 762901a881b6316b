# report and panel tests
nettar_qt_test(test_reports ${CMAKE_CURRENT_SOURCE_DIR}/test_reports.cpp)
target_link_libraries(test_reports PRIVATE nettar_shell)
nettar_qt_test(test_panels ${CMAKE_CURRENT_SOURCE_DIR}/test_panels.cpp)
target_link_libraries(test_panels PRIVATE nettar_shell)
