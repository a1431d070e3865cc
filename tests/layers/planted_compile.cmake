# A file of ui/ compiled with the include roots ui's build gives it: each public header of the
# layer below compiles, each private header of it and each Qt header is not found.
#
#   cmake -DCXX=... -DROOTS=<dirs> -DPUBLIC=<headers> -DPRIVATE=<headers> -DWORK=<dir> -P this
set(flags -std=c++20 -fsyntax-only)
foreach(root ${ROOTS})
    list(APPEND flags -I${root})
endforeach()
file(MAKE_DIRECTORY ${WORK})

# 0 when the include compiles; else the compiler's words.
function(compile include result)
    string(MAKE_C_IDENTIFIER ${include} name)
    file(WRITE ${WORK}/${name}.cpp "#include ${include}\n")
    execute_process(COMMAND ${CXX} ${flags} ${WORK}/${name}.cpp
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(code EQUAL 0)
        set(${result} 0 PARENT_SCOPE)
    else()
        set(${result} "${out}" PARENT_SCOPE)
    endif()
endfunction()

set(failures "")
foreach(header ${PUBLIC})
    compile("\"${header}\"" result)
    if(NOT result STREQUAL "0")
        string(APPEND failures "${header} is public but does not compile from ui/:\n${result}\n")
    endif()
endforeach()
foreach(include ${PRIVATE} <QWidget> <QString>)
    if(NOT include MATCHES "^<")
        set(include "\"${include}\"")
    endif()
    compile("${include}" result)
    if(NOT result MATCHES "No such file or directory")
        string(APPEND failures "${include} is not ui's to include, yet it is found from ui/\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS
    "ui/ compiles the public headers of platform and finds neither its private ones nor Qt's")
