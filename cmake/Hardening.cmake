# Hardening as Debian builds its packages; the program's targets link this PRIVATE.
# Every object is position-independent, so the program links as PIE and its
# address is random at each start.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_library(kalmora_hardening INTERFACE)
target_compile_options(kalmora_hardening INTERFACE
  -fstack-protector-strong  # a canary in every function with an array or an address-taken local
)
# glibc's checked string and memory functions. They need optimisation, and in
# the sanitizer and fuzz builds they would stand in the sanitizers' way.
if(NOT KALMORA_SANITIZE AND NOT KALMORA_BUILD_FUZZERS)
  target_compile_options(kalmora_hardening INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(kalmora_hardening INTERFACE
  -Wl,-z,relro  # the relocated data is made read-only after start-up
  -Wl,-z,now    # every symbol is bound at start, so the whole GOT is made read-only too
)
