# Main window, About window, help prompt, help browser and the help file.
target_sources(nettar_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/windowkind.h
    ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/accesskeys.cpp ${CMAKE_CURRENT_LIST_DIR}/accesskeys.h
    ${CMAKE_CURRENT_LIST_DIR}/about.cpp ${CMAKE_CURRENT_LIST_DIR}/about.h
    ${CMAKE_CURRENT_LIST_DIR}/helpprompt.cpp ${CMAKE_CURRENT_LIST_DIR}/helpprompt.h
    ${CMAKE_CURRENT_LIST_DIR}/helpbrowser.cpp ${CMAKE_CURRENT_LIST_DIR}/helpbrowser.h
    ${CMAKE_CURRENT_LIST_DIR}/calculatorlauncher.cpp ${CMAKE_CURRENT_LIST_DIR}/calculatorlauncher.h
)
qt_add_resources(nettar_shell nettar_help
    PREFIX /help
    BASE ${CMAKE_CURRENT_LIST_DIR}/help
    FILES ${CMAKE_CURRENT_LIST_DIR}/help/nettar2009.html
)
