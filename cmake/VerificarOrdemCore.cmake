# cmake -DPASTA=<folder> [-DLISTAR=1] -P VerificarOrdemCore.cmake
# The folders of the business library, sub-folders included, form one order,
# lowest first: a module may include headers of its own rank and below, never
# of a higher one. Fails, naming each file and line, when an include runs
# upward, when a folder has no rank, or when a header of the library is
# included by its bare name instead of with its folder. With LISTAR the
# include edges between folders are printed, with their ranks and how many
# includes each one counts.
#
# Headers are included with their folder, relative to the library's root
# ("files/payroll/UnArqFolha.h"), so the folder an include goes to is read
# from the include itself.
cmake_policy(SET CMP0057 NEW)
if(NOT PASTA)
  message(FATAL_ERROR "PASTA not given")
endif()
get_filename_component(PASTA ${PASTA} ABSOLUTE)

# The order, lowest first. Folders of one rank may include each other.
# Inside files/, the base of every exchange (the file, its lines, protocols,
# the bar code, the gauge and the job a worker runs) comes first, then the
# exchanges, the processed guides (which read the rejection notice), the
# termination file (which writes the guides), and last the worker with the
# end handling of each job.
set(ordem
  "base persistence"
  "business"
  "channel"
  "indices"
  "registry"
  "calculation"
  "files"
  "files/payroll files/balance files/resend files/keys files/consignees files/indices"
  "files/guides"
  "files/termination"
  "files/worker"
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

set(achados "")

# Every folder that holds sources has a rank.
file(GLOB_RECURSE fontes ${PASTA}/*.cpp ${PASTA}/*.h)
list(SORT fontes)
set(pastas_vistas "")
foreach(fonte IN LISTS fontes)
  get_filename_component(dir ${fonte} DIRECTORY)
  file(RELATIVE_PATH pasta ${PASTA} ${dir})
  if(NOT pasta IN_LIST pastas_vistas)
    list(APPEND pastas_vistas ${pasta})
    if(NOT DEFINED posto_${pasta})
      string(APPEND achados "\n  ${dir}: a folder without a rank (give it one in cmake/VerificarOrdemCore.cmake)")
    endif()
  endif()
endforeach()

# The library's headers by bare name, to catch an include without its folder.
file(GLOB_RECURSE cabecalhos ${PASTA}/*.h)
foreach(cabecalho IN LISTS cabecalhos)
  get_filename_component(arquivo ${cabecalho} NAME)
  set(cabecalho_${arquivo} 1)
endforeach()

set(arestas "")  # pairs origin;destination, in the order first met
foreach(fonte IN LISTS fontes)
  get_filename_component(dir ${fonte} DIRECTORY)
  file(RELATIVE_PATH origem ${PASTA} ${dir})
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
    if(NOT linha MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(incluido "${CMAKE_MATCH_1}")
    if(NOT incluido MATCHES "/")
      if(DEFINED cabecalho_${incluido})
        string(APPEND achados "\n  ${fonte}:${numero}: includes ${incluido} by its bare name; write it with its folder")
      endif()
      continue()
    endif()
    if(NOT EXISTS ${PASTA}/${incluido})
      continue()
    endif()
    get_filename_component(destino "${incluido}" DIRECTORY)
    if(destino STREQUAL origem OR NOT DEFINED posto_${destino})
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
