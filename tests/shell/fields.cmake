nettar_qt_test(test_fields ${CMAKE_CURRENT_SOURCE_DIR}/test_fields.cpp)
target_link_libraries(test_fields PRIVATE nettar_shell)
