# cmake -DPASTA=<folder> [-DLISTAR=1] -P VerificarOrdemCore.cmake
# The folders of the business library form one order, lowest first: a module
# may include headers of its own rank and below, never of a higher one. Fails,
# naming each file and line, when an include runs upward or a folder has no
# rank. With LISTAR the include edges between folders are printed, with their
# ranks and how many includes each one counts.
#
# Includes are by bare file name (every folder is an include directory), so a
# header is placed by the folder that holds it.
if(NOT PASTA)
  message(FATAL_ERROR "PASTA not given")
endif()
get_filename_component(PASTA ${PASTA} ABSOLUTE)

# The order, lowest first. Folders of one rank may include each other.
set(ordem
  "base persistence"
  "business"
  "channel"
  "indices"
  "registry"
  "calculation"
  "files"
  "movement navigation"
  "reports maintenance standin")

set(posicao 0)
foreach(degrau IN LISTS ordem)
  string(REPLACE " " ";" pastas "${degrau}")
  foreach(pasta IN LISTS pastas)
    set(posto_${pasta} ${posicao})
  endforeach()
  math(EXPR posicao "${posicao} + 1")
endforeach()

file(GLOB subpastas LIST_DIRECTORIES true ${PASTA}/*)
set(achados "")
foreach(subpasta IN LISTS subpastas)
  if(NOT IS_DIRECTORY ${subpasta})
    continue()
  endif()
  get_filename_component(nome ${subpasta} NAME)
  if(NOT DEFINED posto_${nome})
    string(APPEND achados "\n  ${subpasta}: a folder without a rank (give it one in cmake/VerificarOrdemCore.cmake)")
  endif()
endforeach()

# Which folder holds each header.
file(GLOB_RECURSE cabecalhos ${PASTA}/*.h)
foreach(cabecalho IN LISTS cabecalhos)
  get_filename_component(arquivo ${cabecalho} NAME)
  get_filename_component(dir ${cabecalho} DIRECTORY)
  get_filename_component(pasta ${dir} NAME)
  set(pasta_de_${arquivo} ${pasta})
endforeach()

set(arestas "")  # pairs origin;destination, in the order first met
file(GLOB_RECURSE fontes ${PASTA}/*.cpp ${PASTA}/*.h)
list(SORT fontes)
foreach(fonte IN LISTS fontes)
  get_filename_component(dir ${fonte} DIRECTORY)
  get_filename_component(origem ${dir} NAME)
  if(NOT DEFINED posto_${origem})
    continue()
  endif()
  file(READ ${fonte} conteudo)
  # One list item a line, empty lines kept: the characters that a CMake list
  # treats specially are taken out first.
  string(REGEX REPLACE "[][;\\\\]" "_" conteudo "${conteudo}")
  string(REPLACE "\n" ";" linhas "${conteudo}")
  set(numero 0)
  foreach(linha IN LISTS linhas)
    math(EXPR numero "${numero} + 1")
    if(NOT linha MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    get_filename_component(incluido "${CMAKE_MATCH_1}" NAME)
    if(NOT DEFINED pasta_de_${incluido})
      continue()
    endif()
    set(destino ${pasta_de_${incluido}})
    if(destino STREQUAL origem)
      continue()
    endif()
    if(NOT DEFINED vezes_${origem}_${destino})
      set(vezes_${origem}_${destino} 0)
      list(APPEND arestas "${origem};${destino}")
    endif()
    math(EXPR vezes_${origem}_${destino} "${vezes_${origem}_${destino}} + 1")
    if(posto_${destino} GREATER posto_${origem})
      string(APPEND achados "\n  ${fonte}:${numero}: includes ${incluido}, of ${destino} (rank ${posto_${destino}}), from ${origem} (rank ${posto_${origem}})")
    endif()
  endforeach()
endforeach()

if(LISTAR)
  set(saida "")
  set(linhas_saida "")
  while(arestas)
    list(POP_FRONT arestas origem destino)
    set(sentido "down")
    if(posto_${destino} GREATER posto_${origem})
      set(sentido "UP")
    elseif(posto_${destino} EQUAL posto_${origem})
      set(sentido "same rank")
    endif()
    list(APPEND linhas_saida "${origem} (${posto_${origem}}) -> ${destino} (${posto_${destino}}): ${vezes_${origem}_${destino}} includes, ${sentido}")
  endwhile()
  list(SORT linhas_saida)
  foreach(linha IN LISTS linhas_saida)
    string(APPEND saida "${linha}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${saida}")
endif()

if(achados)
  message(FATAL_ERROR "The business library's folders out of order:${achados}")
endif()
