# Checks that the folder libraries call only down the layers: every symbol a library leaves
# undefined and another folder library defines must be defined by a library of a lower layer.
# Run as a script after the build:
#   cmake -DLIB_DIR=<dir> -DLIB_PREFIX=<prefix> -DNM=<nm> -DLAYERS=<layers> -P check_layer_links.cmake
# LIB_DIR holds lib<prefix><folder>.a; LAYERS is the table of check_layers.cmake ("|" between
# layers, "," between the folders of one). Symbols no folder library defines (the C++ library,
# the sanitizers, the system's libraries) are not checked. Every upward or sideways reference is
# printed with the two folders, and the script fails when there is one.
if(NOT DEFINED LIB_DIR OR NOT DEFINED LIB_PREFIX OR NOT DEFINED NM OR NOT DEFINED LAYERS)
    message(FATAL_ERROR "check_layer_links.cmake needs -DLIB_DIR, -DLIB_PREFIX, -DNM and -DLAYERS")
endif()
string(REPLACE "|" ";" layer_list "${LAYERS}")

# Symbol names of one nm listing (its third field), the lines of kind `kinds` only.
function(symbols_of out lib flags)
    execute_process(COMMAND ${NM} ${flags} ${lib} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                    ERROR_QUIET)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${lib}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${text}")
    set(names)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-fA-F ]* [A-Za-z] ([^ ]+)$")
            list(APPEND names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(rank 0)
set(folders_present)
foreach(layer IN LISTS layer_list)
    string(REPLACE "," ";" folders "${layer}")
    foreach(folder IN LISTS folders)
        set(lib "${LIB_DIR}/lib${LIB_PREFIX}${folder}.a")
        if(EXISTS "${lib}")
            set(rank_of_${folder} ${rank})
            list(APPEND folders_present ${folder})
            symbols_of(defined "${lib}" "--defined-only;--extern-only")
            foreach(sym IN LISTS defined)
                # The lowest layer that defines it (inline functions are defined in many).
                if(NOT DEFINED "lowest_${sym}")
                    set("lowest_${sym}" ${folder})
                endif()
                set("in_${folder}_${sym}" 1)
            endforeach()
        endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
endforeach()

set(faults 0)
foreach(folder IN LISTS folders_present)
    symbols_of(undefined "${LIB_DIR}/lib${LIB_PREFIX}${folder}.a" "--undefined-only")
    list(REMOVE_DUPLICATES undefined)
    foreach(sym IN LISTS undefined)
        if(NOT DEFINED "lowest_${sym}" OR DEFINED "in_${folder}_${sym}")
            continue()
        endif()
        set(owner "${lowest_${sym}}")
        if(NOT rank_of_${owner} LESS rank_of_${folder})
            message(SEND_ERROR "${folder}/ calls ${sym} of ${owner}/, which is not in a layer below")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} call(s) across the layers")
endif()
