# settings store and report tests
nettar_qt_test(test_settingsstore ${CMAKE_CURRENT_SOURCE_DIR}/test_settingsstore.cpp)
target_link_libraries(test_settingsstore PRIVATE nettar_storage)
