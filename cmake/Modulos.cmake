# The layer of a module is decided by the folder it lives in: everything under
# src/core/ builds the business library, src/print/ the printed pages and
# src/ui/ the window library. Each library sees only its own folders and those
# of the layers below it.

# Sources and include folders of one layer ("core" or "ui").
function(ruvo_camada camada fontes_var pastas_var)
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${camada}/*.cpp ${CMAKE_SOURCE_DIR}/src/${camada}/*.h)
  file(GLOB subpastas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/${camada}/*)
  set(pastas "")
  foreach(subpasta IN LISTS subpastas)
    if(IS_DIRECTORY ${subpasta})
      list(APPEND pastas ${subpasta})
    endif()
  endforeach()
  set(${fontes_var} ${fontes} PARENT_SCOPE)
  set(${pastas_var} ${pastas} PARENT_SCOPE)
endfunction()

# Checks of the business library's sources, run at configure time on src/core
# (a cmake -P script given PASTA); a failure stops the configure with the
# files and lines it names:
#   VerificarCamadaCore.cmake  no Qt Gui, Widgets or PrintSupport header, nor
#                              the bar-code library: the layer never reaches
#                              the window toolkit;
#   VerificarOrdemCore.cmake   the folders form one order, and no include
#                              runs from a lower folder into a higher one.
function(ruvo_verificar_core script)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPASTA=${CMAKE_SOURCE_DIR}/src/core
            -P ${CMAKE_SOURCE_DIR}/cmake/${script}
    RESULT_VARIABLE resultado
    OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "${saida}")
  endif()
endfunction()

# Test support: one library of core helpers (QCoreApplication) and one of
# window helpers (QApplication).
function(ruvo_apoio_testes)
  set(definicoes
    RUVO_TEMPLATE_DB="${RUVO_TEMPLATE_DB}"
    RUVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RUVO_TOOLS_DIR="${CMAKE_BINARY_DIR}/tools"
    RUVO_FIREBIRD_ENGINE="${FIREBIRD_ENGINE}")

  file(GLOB apoio_core CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/support/core/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/core/*.h)
  list(FILTER apoio_core EXCLUDE REGEX "/main_[a-z]+\\.cpp$")
  add_library(ruvo_test_core STATIC ${apoio_core})
  target_include_directories(ruvo_test_core PUBLIC ${CMAKE_SOURCE_DIR}/tests/support/core)
  target_link_libraries(ruvo_test_core PUBLIC ruvo_core Qt6::Test GTest::gtest)
  target_compile_definitions(ruvo_test_core PUBLIC ${definicoes})
  add_dependencies(ruvo_test_core template_db)
  # Tests run the command-line tools; build them first.
  foreach(ferramenta ruvo-banco ruvo-cli)
    if(TARGET ${ferramenta})
      add_dependencies(ruvo_test_core ${ferramenta})
    endif()
  endforeach()

  file(GLOB apoio_ui CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/support/ui/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/ui/*.h)
  list(FILTER apoio_ui EXCLUDE REGEX "/main_[a-z]+\\.cpp$")
  add_library(ruvo_test_ui STATIC ${apoio_ui})
  target_include_directories(ruvo_test_ui PUBLIC ${CMAKE_SOURCE_DIR}/tests/support/ui)
  target_link_libraries(ruvo_test_ui PUBLIC ruvo_test_core ruvo_ui)
  # Window tests also start the host program itself.
  add_dependencies(ruvo_test_ui ruvo-app)

  # The test programs of a layer share one precompiled header, built by a
  # small holder target with the same flags.
  foreach(camada core ui)
    add_library(ruvo_pch_test_${camada} OBJECT ${CMAKE_SOURCE_DIR}/cmake/vazio.cpp)
    target_link_libraries(ruvo_pch_test_${camada} PRIVATE ruvo_test_${camada})
    ruvo_otimizacao_testes(ruvo_pch_test_${camada})
    if(RUVO_PCH)
      target_precompile_headers(ruvo_pch_test_${camada} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/testes_${camada}.h)
    endif()
  endforeach()
endfunction()

# Test drivers are compiled at -O1 (the code they test keeps the build's
# optimisation): at -O2 and above the assertion macros cost far more to
# compile than they save when run.
function(ruvo_otimizacao_testes alvo)
  target_compile_options(${alvo} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
endfunction()

# One GoogleTest executable per folder under tests/core and tests/ui, with every
# source below it. Core tests link the business library only and run under a
# QCoreApplication; window tests run under a QApplication on "offscreen".
function(ruvo_testes_da_camada camada)
  file(GLOB pastas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/${camada}/*)
  foreach(pasta IN LISTS pastas)
    if(NOT IS_DIRECTORY ${pasta})
      continue()
    endif()
    get_filename_component(sub ${pasta} NAME)
    file(GLOB_RECURSE fontes CONFIGURE_DEPENDS ${pasta}/*.cpp ${pasta}/*.h)
    if(NOT fontes)
      continue()
    endif()
    set(alvo test_${camada}_${sub})
    add_executable(${alvo} ${fontes} ${CMAKE_SOURCE_DIR}/tests/support/${camada}/main_${camada}.cpp)
    target_link_libraries(${alvo} PRIVATE ruvo_test_${camada})
    ruvo_otimizacao_testes(${alvo})
    if(RUVO_PCH)
      target_precompile_headers(${alvo} REUSE_FROM ruvo_pch_test_${camada})
    endif()
    # A folder's own helpers (fixtures in sub-folders) are found by name.
    file(GLOB_RECURSE cabecalhos ${pasta}/*.h)
    set(pastas_cabecalhos "")
    foreach(cabecalho IN LISTS cabecalhos)
      get_filename_component(dir ${cabecalho} DIRECTORY)
      list(APPEND pastas_cabecalhos ${dir})
    endforeach()
    list(REMOVE_DUPLICATES pastas_cabecalhos)
    target_include_directories(${alvo} PRIVATE ${pastas_cabecalhos})
    gtest_discover_tests(${alvo}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${camada}_${sub})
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
