# What the package installs (scripts/pacote runs `cmake --install` on the
# build of scripts/test). The host, its library and the tools share one
# private folder, so each finds the others and the shipped files from its own
# path; bin/ holds links to them. The layout is set in CMakeLists.txt.

set(RUVO_ID br.com.ruvo.eletronica)

install(TARGETS ruvo-app ruvo ruvo-cli ruvo-banco ruvo-dbinit
  RUNTIME DESTINATION ${RUVO_PASTA_PROGRAMAS}
  LIBRARY DESTINATION ${RUVO_PASTA_PROGRAMAS})

set(links ${CMAKE_BINARY_DIR}/instalacao/bin)
file(MAKE_DIRECTORY ${links})
foreach(programa ruvo ruvo-cli ruvo-banco ruvo-dbinit)
  file(RELATIVE_PATH alvo /r/bin /r/${RUVO_PASTA_PROGRAMAS}/${programa})
  file(CREATE_LINK ${alvo} ${links}/${programa} SYMBOLIC)
endforeach()
install(DIRECTORY ${links}/ DESTINATION bin)

# Shipped read-only files: the database scripts and, when present, the guide
# of the help menu with the rest of docs/.
install(FILES ${RUVO_DB_SCRIPTS} DESTINATION ${RUVO_PASTA_ARQUIVOS}/db)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${RUVO_PASTA_ARQUIVOS}/docs OPTIONAL)

# The desktop: menu entry, icon and AppStream metadata (with the version).
configure_file(${CMAKE_SOURCE_DIR}/pacote/${RUVO_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/instalacao/${RUVO_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/pacote/${RUVO_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/pacote/${RUVO_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/instalacao/${RUVO_ID}.metainfo.xml DESTINATION share/metainfo)

# Manual pages of the program and the tools (the package compresses them).
file(GLOB paginas ${CMAKE_SOURCE_DIR}/pacote/man/*.1)
install(FILES ${paginas} DESTINATION share/man/man1)
