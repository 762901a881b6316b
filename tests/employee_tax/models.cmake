# model tests: the four employee-tax calculations, their checks and print records
add_executable(employee_tax_model_tests
    ${CMAKE_CURRENT_LIST_DIR}/annual_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/monthly_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/weekly_daily_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_records_test.cpp
)
target_link_libraries(employee_tax_model_tests PRIVATE nettar_employee_tax GTest::gtest_main)
gtest_discover_tests(employee_tax_model_tests)
