# main window tests
nettar_qt_test(test_mainwindow ${CMAKE_CURRENT_SOURCE_DIR}/test_mainwindow.cpp)
target_link_libraries(test_mainwindow PRIVATE nettar_app)

# The desktop program answers --version without opening a window.
add_test(NAME nettar_version COMMAND nettar --version)
set_tests_properties(nettar_version PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    PASS_REGULAR_EXPRESSION "1\\.01\\.000"
    TIMEOUT 30)

# every window kind: the figures, the working and the print belong to the inputs shown
nettar_qt_test(test_windowfigures ${CMAKE_CURRENT_SOURCE_DIR}/test_windowfigures.cpp
    ${PROJECT_SOURCE_DIR}/tests/common/windowtest.h)
target_link_libraries(test_windowfigures PRIVATE nettar_app nettar_cli)

# the keyboard and screen readers in every window kind of the program's table
nettar_qt_test(test_keyboard ${CMAKE_CURRENT_SOURCE_DIR}/test_keyboard.cpp)
target_link_libraries(test_keyboard PRIVATE nettar_app)
