# What the Windows build takes from the build machine: Debian's Boost headers (Asio, Beast, JSON,
# all header-only here) and mingw-w64's zlib. Only the boost folder is put on the include path,
# through a link in the build folder, since /usr/include's glibc headers would clash with mingw's.
set(boost_root ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${boost_root})
file(CREATE_LINK /usr/include/boost ${boost_root}/boost SYMBOLIC)

# Boost.JSON compiled once from its sources, as Debian's library is built for Linux only.
set(boost_json_source ${CMAKE_BINARY_DIR}/boost_json.cpp)
file(CONFIGURE OUTPUT ${boost_json_source} CONTENT "#include <boost/json/src.hpp>\n")
add_library(lockwell_boost_json STATIC ${boost_json_source})
target_include_directories(lockwell_boost_json SYSTEM PUBLIC ${boost_root})
# Asio's socket calls want the Windows 10 API; Asio starts Winsock itself.
target_compile_definitions(lockwell_boost_json PUBLIC _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(lockwell_boost_json PUBLIC ws2_32 mswsock)
add_library(Boost::json ALIAS lockwell_boost_json)

find_package(ZLIB REQUIRED)
add_library(lockwell_resource_codec INTERFACE)
target_link_libraries(lockwell_resource_codec INTERFACE ZLIB::ZLIB)
