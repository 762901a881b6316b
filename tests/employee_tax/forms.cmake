nettar_qt_test(test_taxwindows ${CMAKE_CURRENT_SOURCE_DIR}/test_taxwindows.cpp ${PROJECT_SOURCE_DIR}/tests/common/windowtest.h)
target_link_libraries(test_taxwindows PRIVATE nettar_employee_tax_forms)
