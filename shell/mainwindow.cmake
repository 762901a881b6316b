# main window, About window, help prompt, help browser
