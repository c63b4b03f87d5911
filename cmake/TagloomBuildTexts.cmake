# Texts fixed when the program is built: the author's addresses and the sites of the site launcher.
set(TAGLOOM_AUTHOR_NAME "Tagloom Team" CACHE STRING "Author's name")
set(TAGLOOM_PUBLISHER_NAME "Tagloom Project" CACHE STRING "Publisher's name")
set(TAGLOOM_AUTHOR_WEB "http://www.example.org/tagloom" CACHE STRING "Author's web address")
set(TAGLOOM_AUTHOR_EMAIL "tagloom@example.org" CACHE STRING "Author's e-mail address")
set(TAGLOOM_ABOUT_EMAIL "support@example.org" CACHE STRING "E-mail address shown in the about window")

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_texts.h.in ${CMAKE_BINARY_DIR}/generated/build_texts.h @ONLY)
