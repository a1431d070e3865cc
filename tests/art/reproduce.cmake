# Runs tools/art/make_art.py into a fresh folder and compares what it draws with the pictures in
# res/ both ways: none differs, none is missing, none is left over. The folder stays for a look
# when they differ.
# cmake -DPYTHON=python3 -DSOURCE_DIR=<source> -DOUT=<folder> -P reproduce.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUT})
# -B: no bytecode cache in the source tree.
execute_process(COMMAND ${PYTHON} -B ${SOURCE_DIR}/tools/art/make_art.py --out ${OUT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make_art.py --out ${OUT} failed: ${result}")
endif()

file(GLOB_RECURSE drawn RELATIVE ${OUT} ${OUT}/*)
file(GLOB_RECURSE committed RELATIVE ${SOURCE_DIR}/res
     ${SOURCE_DIR}/res/bitmaps/* ${SOURCE_DIR}/res/icons/*)
list(SORT drawn)
list(SORT committed)

set(problems "")
foreach(file ${committed})
    if(NOT file IN_LIST drawn)
        string(APPEND problems "\n  res/${file}: committed, but the generator does not draw it")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/res/${file}
        ${OUT}/${file} RESULT_VARIABLE different)
    if(different)
        string(APPEND problems "\n  res/${file}: differs from ${OUT}/${file}")
    endif()
endforeach()
foreach(file ${drawn})
    if(NOT file IN_LIST committed)
        string(APPEND problems "\n  ${OUT}/${file}: drawn, but not committed in res/")
    endif()
endforeach()

list(LENGTH committed count)
if(problems)
    message(FATAL_ERROR "The generator does not reproduce the committed pictures:${problems}")
endif()
message(STATUS "All ${count} committed pictures reproduced byte for byte")
file(REMOVE_RECURSE ${OUT})
