# employee-tax models: calculations and print records of the annual, monthly,
# weekly and daily windows, plain C++ on the engine.
add_library(nettar_employee_tax STATIC
    ${CMAKE_CURRENT_LIST_DIR}/contributions.cpp ${CMAKE_CURRENT_LIST_DIR}/contributions.h
    ${CMAKE_CURRENT_LIST_DIR}/annual.cpp ${CMAKE_CURRENT_LIST_DIR}/annual.h
    ${CMAKE_CURRENT_LIST_DIR}/monthly.cpp ${CMAKE_CURRENT_LIST_DIR}/monthly.h
    ${CMAKE_CURRENT_LIST_DIR}/weekly.cpp ${CMAKE_CURRENT_LIST_DIR}/weekly.h
    ${CMAKE_CURRENT_LIST_DIR}/daily.cpp ${CMAKE_CURRENT_LIST_DIR}/daily.h
)
target_link_libraries(nettar_employee_tax PUBLIC nettar_engine)
target_include_directories(nettar_employee_tax PUBLIC ${PROJECT_SOURCE_DIR})
