# Set-up of the install tests: installs the build into a fresh folder, or builds the package there.
#   -DWHAT=stage   -DBUILD_DIR=... -DOUT=... -DPREFIX=/usr
#   -DWHAT=package -DBUILD_DIR=... -DOUT=... -DCPACK=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(WHAT STREQUAL "stage")
    set(ENV{DESTDIR} ${OUT})
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
        RESULT_VARIABLE failed)
elseif(WHAT STREQUAL "package")
    execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
        RESULT_VARIABLE failed)
    # What cpack leaves besides the package is its staging tree; only the package matters here.
    file(REMOVE_RECURSE ${OUT}/_CPack_Packages)
else()
    message(FATAL_ERROR "WHAT must be stage or package")
endif()
if(failed)
    message(FATAL_ERROR "${WHAT} failed: ${failed}")
endif()
