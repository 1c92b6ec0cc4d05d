# Writes OUT, a C++ source holding the help pages PAGES (a ;-list of
# resources/help/context-N.html files) as raw strings, by ascending N.
set(entries "")
set(numbers "")
foreach(page ${PAGES})
    get_filename_component(name ${page} NAME_WE)
    string(REGEX MATCH "^context-([0-9]+)$" matched ${name})
    if(NOT matched)
        message(FATAL_ERROR "help page ${page} is not named context-N.html")
    endif()
    list(APPEND numbers ${CMAKE_MATCH_1})
    file(READ ${page} html_${CMAKE_MATCH_1})
    string(FIND "${html_${CMAKE_MATCH_1}}" ")mirtea_help\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "help page ${page} holds the string's closing delimiter")
    endif()
endforeach()
list(SORT numbers COMPARE NATURAL)
foreach(number ${numbers})
    string(APPEND entries "    {${number}, R\"mirtea_help(${html_${number}})mirtea_help\"},\n")
endforeach()
file(WRITE ${OUT}.new "// Made by resources/embed_help.cmake from resources/help/*.html.\n"
    "#include \"resources/help_pages.h\"\n\nnamespace resources {\nnamespace {\n\n"
    "constexpr HelpPage kPages[] = {\n${entries}};\n\n}  // namespace\n\n"
    "std::span<const HelpPage> HelpPages() {\n    return kPages;\n}\n\n}  // namespace resources\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
