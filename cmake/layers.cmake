# The layers and what each one's files may include, one row a layer: its own folder, the folders
# (or single headers) of ours it may use, "Qt" where it may use the toolkit directly, "Wayland"
# where it may use the Wayland client library, "X" where it may use the X protocol's C binding.
# Every layer may use the C++ standard library. The arrows run one way: app -> ui -> game,
# platform, res; platform -> res's table types only; game and res -> nothing of ours.
#
# Two things read these rows: the build, which gives each layer's target only its row as include
# root (so most wrong-way includes do not compile), and the test layers.includes_run_one_way,
# which reads every include of the layer folders against them and names the file and line of
# each one that does not belong (also the ones a compiler cannot catch: a header no file of its
# own layer includes, a relative path, a Qt header in a layer that happens to link Qt).
set(ORVANE_LAYERS game res platform ui app)
set(ORVANE_LAYER_game game)
set(ORVANE_LAYER_res res)
set(ORVANE_LAYER_platform platform res/templates.h Qt Wayland X)
set(ORVANE_LAYER_ui ui game platform res)
set(ORVANE_LAYER_app app ui game platform res)

# What a layer offers the layers above, where that is less than its whole folder: its public
# headers. The rest of its headers are its own business (platform's, for one, hold Qt classes),
# so a row that names the layer gets these alone, in the include root and in the check.
# platform's are the headers at the top of its folder; everything of its own lies in its
# sub-folders, so the tree itself shows which is which.
file(GLOB ORVANE_PUBLIC_platform LIST_DIRECTORIES false CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/platform/*.h)
foreach(layer ${ORVANE_LAYERS})
    set(row "")
    foreach(entry ${ORVANE_LAYER_${layer}})
        if(NOT entry STREQUAL layer AND DEFINED ORVANE_PUBLIC_${entry})
            foreach(header ${ORVANE_PUBLIC_${entry}})
                list(APPEND row ${entry}/${header})
            endforeach()
        else()
            list(APPEND row ${entry})
        endif()
    endforeach()
    set(ORVANE_LAYER_${layer} ${row})
endforeach()

# Each layer's include root is a folder of the build holding links to just the folders and headers
# of its row, so "platform/wnd.h" is written the same everywhere but is found only where the row
# allows it; its public root holds what it offers the layers above. Made afresh at every
# configure, so a row that shrinks takes its links with it.
function(orvane_link_entries root)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(entry ${ARGN})
        if(entry STREQUAL "Qt" OR entry STREQUAL "Wayland" OR entry STREQUAL "X")
            continue()
        endif()
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
            message(FATAL_ERROR "A layer may include ${entry}, which is not in the tree")
        endif()
        get_filename_component(parent ${root}/${entry} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
    endforeach()
endfunction()
foreach(layer ${ORVANE_LAYERS})
    set(ORVANE_LAYER_ROOT_${layer} ${PROJECT_BINARY_DIR}/layers/${layer})
    orvane_link_entries(${ORVANE_LAYER_ROOT_${layer}} ${ORVANE_LAYER_${layer}})
    set(offered ${layer})
    if(DEFINED ORVANE_PUBLIC_${layer})
        list(TRANSFORM ORVANE_PUBLIC_${layer} PREPEND ${layer}/ OUTPUT_VARIABLE offered)
    endif()
    set(ORVANE_PUBLIC_ROOT_${layer} ${PROJECT_BINARY_DIR}/layers/public/${layer})
    orvane_link_entries(${ORVANE_PUBLIC_ROOT_${layer}} ${offered})
endforeach()

# orvane_layer(TARGET LAYER): TARGET is built from LAYER's files with LAYER's root. Whatever links
# TARGET gets LAYER's public root, which TARGET's public headers need, and no more: the layers it
# links hand on their own public roots. The one exception, platform's use of res, links res for
# its tables alone and takes none of its root (platform/CMakeLists.txt).
function(orvane_layer target layer)
    target_include_directories(${target} PRIVATE ${ORVANE_LAYER_ROOT_${layer}}
        INTERFACE ${ORVANE_PUBLIC_ROOT_${layer}})
endfunction()
