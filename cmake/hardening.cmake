# Hardened code generation for everything we build; sanitizer builds swap fortify for ASan/UBSan.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

add_compile_options(-fstack-protector-strong -fcf-protection)
if(WIN32)
  # PE images: a relocatable, high-entropy base and no executable data. No stack clash protection:
  # Windows probes every large stack frame (__chkstk) anyway, and mingw-w64's GCC 12 stops with an
  # internal error when the option meets its unwind tables.
  # The stack protector's and fortify's checks live in libssp here, which the option links in.
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
else()
  add_compile_options(-fstack-clash-protection)
  add_link_options(-Wl,-z,relro,-z,now -Wl,-z,noexecstack)
endif()

if(LOCKWELL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
else()
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
