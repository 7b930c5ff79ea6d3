# Writes an assembly file that lets an executable use some shared libraries without naming them
# as its dependencies, so that the dynamic loader neither maps nor relocates them at start.
# `LazyLibraryResolve` (src/app/LazyLibraries.cpp) opens them at the first call.
#
#     cmake -DNM=nm -DOBJDUMP=objdump "-DLIBRARIES=a.so;b.so" "-DARCHIVES=x.a;y.a"
#           -DOUTPUT=stubs.S -DEXPORTS=exports.txt -P LazyLibraryStubs.cmake
#
# For every symbol of the libraries that the archives use and do not define themselves:
#   - a function (nm type T) gets a stub: its first call looks the function up and keeps the
#     address in the stub's slot; every later call jumps there directly;
#   - a zero-initialised variable (B) gets the program's own copy, listed in EXPORTS for the
#     link to export, so that the library binds to it when it is opened (as it would bind to a
#     copy the loader made at start);
#   - a weak object (V: a vtable or type record that inline code refers to) gets a copy that is
#     filled from the library's own when the libraries are opened; the libraries are opened
#     before any of their objects is made, since making one calls into them first.
# Any other kind of symbol (initialised data) stops the build: no stub can stand in for it.
# x86-64, System V calling convention.

foreach(variable NM OBJDUMP LIBRARIES ARCHIVES OUTPUT EXPORTS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "LazyLibraryStubs: ${variable} is not set")
    endif()
endforeach()

function(list_symbols out)
    execute_process(COMMAND ${NM} ${ARGN} --format=posix OUTPUT_VARIABLE listing
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "LazyLibraryStubs: '${NM} ${ARGN}' failed")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# What the libraries define: type, size and library of each symbol.
set(names "")
set(library 0)
foreach(path IN LISTS LIBRARIES)
    execute_process(COMMAND ${OBJDUMP} -p ${path} OUTPUT_VARIABLE headers
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT headers MATCHES "SONAME +([^ \n]+)")
        message(FATAL_ERROR "LazyLibraryStubs: cannot read the SONAME of ${path}")
    endif()
    string(APPEND names "\t.asciz \"${CMAKE_MATCH_1}\"\n")
    list_symbols(lines -D --defined-only ${path})
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z0-9_.$]+)(@[^ ]*)? ([A-TV-Za-uxyz]) [0-9a-f]+ ?([0-9a-f]*)")
            set(kind_${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
            set(size_${CMAKE_MATCH_1} ${CMAKE_MATCH_4})
            set(library_${CMAKE_MATCH_1} ${library})
        endif()
    endforeach()
    math(EXPR library "${library} + 1")
endforeach()

# What the archives define, and what they use.
set(used "")
foreach(path IN LISTS ARCHIVES)
    list_symbols(lines --defined-only ${path})
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z0-9_.$]+) [A-Za-z] ")
            set(ours_${CMAKE_MATCH_1} 1)
        endif()
    endforeach()
    list_symbols(lines --undefined-only ${path})
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z0-9_.$]+) [Uw]")
            if(DEFINED kind_${CMAKE_MATCH_1})
                list(APPEND used ${CMAKE_MATCH_1})
            endif()
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES used)
list(SORT used)

set(stubs "")
set(copies "")
set(copyTable "")
set(exports "")
set(index 0)
foreach(symbol IN LISTS used)
    if(DEFINED ours_${symbol})
        continue()
    endif()
    set(kind ${kind_${symbol}})
    set(lib ${library_${symbol}})
    if(kind STREQUAL "T")
        string(APPEND stubs
            "\t.globl ${symbol}\n"
            "\t.hidden ${symbol}\n"
            "\t.type ${symbol}, @function\n"
            "${symbol}:\n"
            "\tmovq .Lslot${index}(%rip), %r11\n"
            "\ttestq %r11, %r11\n"
            "\tjz 1f\n"
            "\tjmp *%r11\n"
            "1:\tleaq .Lslot${index}(%rip), %r11\n"
            "\tjmp LazyLibraryTrampoline\n"
            "\t.size ${symbol}, .-${symbol}\n"
            "\t.pushsection .data.lazy_slots,\"aw\",@progbits\n"
            "\t.balign 8\n"
            ".Lslot${index}:\n"
            "\t.quad 0\n"
            "\t.long ${lib}\n"
            "\t.asciz \"${symbol}\"\n"
            "\t.popsection\n")
    elseif(kind STREQUAL "B" OR kind STREQUAL "V")
        math(EXPR bytes "0x0${size_${symbol}}")
        if(bytes EQUAL 0)
            message(FATAL_ERROR "LazyLibraryStubs: ${symbol} has no size")
        endif()
        string(APPEND copies
            "\t.globl ${symbol}\n"
            "\t.type ${symbol}, @object\n"
            "\t.size ${symbol}, ${bytes}\n"
            "\t.balign 16\n"
            "${symbol}:\n"
            "\t.zero ${bytes}\n")
        if(kind STREQUAL "B")
            string(APPEND exports "  ${symbol};\n")
        else()
            string(APPEND copies "\t.hidden ${symbol}\n")
            string(APPEND copyTable
                "\t.quad ${symbol}\n"
                "\t.quad .Lname${index}\n"
                "\t.long ${lib}\n"
                "\t.long ${bytes}\n"
                "\t.pushsection .rodata.lazy_names,\"a\",@progbits\n"
                ".Lname${index}:\n"
                "\t.asciz \"${symbol}\"\n"
                "\t.popsection\n")
        endif()
    else()
        message(FATAL_ERROR "LazyLibraryStubs: the program uses ${symbol} (nm type ${kind}), "
                            "which no stub can stand in for")
    endif()
    math(EXPR index "${index} + 1")
endforeach()

set(text "# Made by cmake/LazyLibraryStubs.cmake: do not edit.

# The libraries' names, each ended by a NUL; an empty name ends the list.
\t.section .rodata.lazy_names,\"a\",@progbits
\t.globl LazyLibraryNames
\t.hidden LazyLibraryNames
LazyLibraryNames:
${names}\t.byte 0

# The copies to fill when the libraries are opened: copy, name, library, size; a zero copy
# ends the table.
\t.section .data.rel.ro.lazy_copies,\"aw\",@progbits
\t.balign 8
\t.globl LazyLibraryCopies
\t.hidden LazyLibraryCopies
LazyLibraryCopies:
${copyTable}\t.quad 0, 0, 0

\t.bss
${copies}
# A first call: r11 holds the stub's slot (the address, 0 until found; the library's index;
# the function's name). Every register that may carry an argument is kept across the look-up,
# and the call goes on to the function found with its arguments and return address untouched.
\t.text
\t.type LazyLibraryTrampoline, @function
LazyLibraryTrampoline:
\tpushq %rax
\tpushq %rdi
\tpushq %rsi
\tpushq %rdx
\tpushq %rcx
\tpushq %r8
\tpushq %r9
\tsubq $128, %rsp
\tmovdqu %xmm0, 0(%rsp)
\tmovdqu %xmm1, 16(%rsp)
\tmovdqu %xmm2, 32(%rsp)
\tmovdqu %xmm3, 48(%rsp)
\tmovdqu %xmm4, 64(%rsp)
\tmovdqu %xmm5, 80(%rsp)
\tmovdqu %xmm6, 96(%rsp)
\tmovdqu %xmm7, 112(%rsp)
\tmovq %r11, %rdi
\tcall LazyLibraryResolve
\tmovq %rax, %r11
\tmovdqu 0(%rsp), %xmm0
\tmovdqu 16(%rsp), %xmm1
\tmovdqu 32(%rsp), %xmm2
\tmovdqu 48(%rsp), %xmm3
\tmovdqu 64(%rsp), %xmm4
\tmovdqu 80(%rsp), %xmm5
\tmovdqu 96(%rsp), %xmm6
\tmovdqu 112(%rsp), %xmm7
\taddq $128, %rsp
\tpopq %r9
\tpopq %r8
\tpopq %rcx
\tpopq %rdx
\tpopq %rsi
\tpopq %rdi
\tpopq %rax
\tjmp *%r11
\t.size LazyLibraryTrampoline, .-LazyLibraryTrampoline

${stubs}
\t.section .note.GNU-stack,\"\",@progbits
")
foreach(pair "${OUTPUT};${text}" "${EXPORTS};{\n${exports}};\n")
    list(GET pair 0 file)
    list(SUBLIST pair 1 -1 content)
    string(JOIN ";" content ${content})
    file(WRITE ${file}.tmp "${content}")
    file(COPY_FILE ${file}.tmp ${file} ONLY_IF_DIFFERENT)
    file(REMOVE ${file}.tmp)
endforeach()
