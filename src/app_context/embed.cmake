# cmake -DIN=<file> -DOUT=<file.cpp> -P embed.cmake: the bytes of IN as a C++ array.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include <cstddef>\nnamespace hm::app_context {\nextern const unsigned char kWindowIconPng[] = {${bytes}};\nextern const std::size_t kWindowIconPngSize = sizeof kWindowIconPng;\n}\n")
