# orvane_add_subfolders(): adds every subfolder of the current folder that has a CMakeLists.txt,
# so no test or benchmark folder can be left out of the build by accident. Folders that need no
# window also build without Qt (ORVANE_WITH_UI=OFF).
function(orvane_add_subfolders)
    set(headless_folders game soak fuzz res rules art layers)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(NOT ORVANE_WITH_UI AND NOT child IN_LIST headless_folders)
            continue()
        endif()
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
