# Texts fixed when the program is built: the author's addresses and the sites of the site launcher.
set(TAGLOOM_AUTHOR_NAME "Tagloom Team" CACHE STRING "Author's name")
set(TAGLOOM_PUBLISHER_NAME "Tagloom Project" CACHE STRING "Publisher's name")
set(TAGLOOM_AUTHOR_WEB "http://www.example.org/tagloom" CACHE STRING "Author's web address")
set(TAGLOOM_AUTHOR_EMAIL "tagloom@example.org" CACHE STRING "Author's e-mail address")
set(TAGLOOM_ABOUT_EMAIL "support@example.org" CACHE STRING "E-mail address shown in the about window")

# The twelve sites of the site launcher, in the order of its list.
set(TAGLOOM_SITE_MICROSOFT "https://www.microsoft.com/" CACHE STRING "Site launcher: Microsoft")
set(TAGLOOM_SITE_YANDEX "https://yandex.ru/" CACHE STRING "Site launcher: Yandex")
set(TAGLOOM_SITE_RAMBLER "https://www.rambler.ru/" CACHE STRING "Site launcher: Rambler")
set(TAGLOOM_SITE_APORT "https://www.aport.ru/" CACHE STRING "Site launcher: Aport")
set(TAGLOOM_SITE_GOOGLE "https://www.google.com/" CACHE STRING "Site launcher: Google")
set(TAGLOOM_SITE_FAST "https://www.alltheweb.com/" CACHE STRING "Site launcher: Fast")
set(TAGLOOM_SITE_YAHOO "https://www.yahoo.com/" CACHE STRING "Site launcher: Yahoo")
set(TAGLOOM_SITE_ALTAVISTA "https://www.altavista.com/" CACHE STRING "Site launcher: Altavista")
set(TAGLOOM_SITE_1C "https://1c.ru/" CACHE STRING "Site launcher: 1c")
set(TAGLOOM_SITE_BORLAND "https://www.borland.com/" CACHE STRING "Site launcher: Borland")
set(TAGLOOM_SITE_TEOMA "https://www.teoma.com/" CACHE STRING "Site launcher: Teoma")
set(TAGLOOM_SITE_MP3SEARCH "https://www.mp3search.ru/" CACHE STRING "Site launcher: mp3Search")

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_texts.h.in ${CMAKE_BINARY_DIR}/generated/build_texts.h @ONLY)

# Targets whose sources include build_texts.h link this.
add_library(tagloom_build_texts INTERFACE)
target_include_directories(tagloom_build_texts INTERFACE ${CMAKE_BINARY_DIR}/generated)
