# The four windows of the "&TaxCalcs" menu.
add_library(nettar_employee_tax_forms STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/taxwindows.cpp ${CMAKE_CURRENT_SOURCE_DIR}/taxwindows.h
)
target_link_libraries(nettar_employee_tax_forms PUBLIC nettar_employee_tax nettar_shell)
set_property(GLOBAL APPEND PROPERTY NETTAR_WINDOW_LIBRARIES nettar_employee_tax_forms)
