# The layers and what each one's files may include, one row a layer: its own folder, the folders
# (or single headers) of ours it may use, "Qt" where it may use the toolkit directly, "Wayland"
# where it may use the Wayland client library. Every layer may use the C++ standard library. The
# arrows run one way: app -> ui -> game, platform, res; platform -> res's table types only; game
# and res -> nothing of ours.
#
# Two things read these rows: the build, which gives each layer's target only its row as include
# root (so most wrong-way includes do not compile), and the test layers.includes_run_one_way,
# which reads every include of the layer folders against them and names the file and line of
# each one that does not belong (also the ones a compiler cannot catch: a header no file of its
# own layer includes, a relative path, a Qt header in a layer that happens to link Qt).
set(ORVANE_LAYERS game res platform ui app)
set(ORVANE_LAYER_game game)
set(ORVANE_LAYER_res res)
set(ORVANE_LAYER_platform platform res/templates.h Qt Wayland)
set(ORVANE_LAYER_ui ui game platform res)
set(ORVANE_LAYER_app app ui game platform res)

# Each layer's include root is a folder of the build holding links to just the folders and headers
# of its row, so "platform/wnd.h" is written the same everywhere but is found only where the row
# allows it. Made afresh at every configure, so a row that shrinks takes its links with it.
foreach(layer ${ORVANE_LAYERS})
    set(root ${PROJECT_BINARY_DIR}/layers/${layer})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(entry ${ORVANE_LAYER_${layer}})
        if(entry STREQUAL "Qt" OR entry STREQUAL "Wayland")
            continue()
        endif()
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
            message(FATAL_ERROR "Layer ${layer} may include ${entry}, which is not in the tree")
        endif()
        get_filename_component(parent ${root}/${entry} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
    endforeach()
    set(ORVANE_LAYER_ROOT_${layer} ${root})
endforeach()

# orvane_layer(TARGET LAYER): TARGET is built from LAYER's files with LAYER's root. Whatever links
# TARGET gets the same root, which TARGET's headers need. A layer that may use another may use all
# of that one's row too, so linking widens no row; the one exception, platform's use of res, links
# res for its tables alone and takes none of its root (platform/CMakeLists.txt).
function(orvane_layer target layer)
    target_include_directories(${target} PUBLIC ${ORVANE_LAYER_ROOT_${layer}})
endfunction()
