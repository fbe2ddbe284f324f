# Splits the sources under src/ between the business library and the window
# library by the module naming rule: "uXxx" is a window, everything else is not.
function(ruvo_listar_modulos core_var ui_var)
  file(GLOB_RECURSE todos CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(core "")
  set(ui "")
  foreach(arquivo IN LISTS todos)
    get_filename_component(nome ${arquivo} NAME)
    if(arquivo MATCHES "/src/app/" OR nome STREQUAL "CallMainForm.cpp")
      continue()
    endif()
    # Case-sensitive match: lower-case u, then a capital letter.
    string(REGEX MATCH "^u[A-Z]" janela "${nome}")
    if(janela)
      list(APPEND ui ${arquivo})
    else()
      list(APPEND core ${arquivo})
    endif()
  endforeach()
  set(${core_var} ${core} PARENT_SCOPE)
  set(${ui_var} ${ui} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder under tests/ (except common and fixtures).
function(ruvo_testes_por_subsistema)
  file(GLOB pastas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  file(GLOB_RECURSE apoio CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp ${CMAKE_SOURCE_DIR}/tests/common/*.h)
  add_library(ruvo_test_support STATIC ${apoio})
  target_include_directories(ruvo_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(ruvo_test_support PUBLIC ruvo_ui Qt6::Test GTest::gtest)
  target_compile_definitions(ruvo_test_support PUBLIC
    RUVO_TEMPLATE_DB="${RUVO_TEMPLATE_DB}"
    RUVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RUVO_TOOLS_DIR="${CMAKE_BINARY_DIR}/tools")
  add_dependencies(ruvo_test_support template_db)
  # Tests run the command-line tools; build them first.
  foreach(ferramenta ruvo-banco ruvo-cli)
    if(TARGET ${ferramenta})
      add_dependencies(ruvo_test_support ${ferramenta})
    endif()
  endforeach()
  foreach(pasta IN LISTS pastas)
    if(NOT IS_DIRECTORY ${pasta})
      continue()
    endif()
    get_filename_component(sub ${pasta} NAME)
    if(sub STREQUAL "common" OR sub STREQUAL "fixtures")
      continue()
    endif()
    file(GLOB_RECURSE fontes CONFIGURE_DEPENDS ${pasta}/*.cpp ${pasta}/*.h)
    if(NOT fontes)
      continue()
    endif()
    add_executable(test_${sub} ${fontes})
    target_link_libraries(test_${sub} PRIVATE ruvo_test_support)
    gtest_discover_tests(test_${sub}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# The moc step of a target notices only the headers it has seen before. When the
# globbed list of modules changes, drop its stamp so that it runs again.
function(ruvo_lista_para_moc alvo fontes)
  string(REPLACE ";" "\n" conteudo "${fontes}")
  set(arquivo ${CMAKE_BINARY_DIR}/modulos_${alvo}.txt)
  set(anterior "")
  if(EXISTS ${arquivo})
    file(READ ${arquivo} anterior)
  endif()
  if(NOT anterior STREQUAL conteudo)
    file(WRITE ${arquivo} "${conteudo}")
    file(REMOVE ${CMAKE_BINARY_DIR}/${alvo}_autogen/timestamp)
  endif()
endfunction()
