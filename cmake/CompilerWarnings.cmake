# One place for the warning flags; every target links this PRIVATE.
add_library(kalmora_warnings INTERFACE)
target_compile_options(kalmora_warnings INTERFACE
  -Wall            # the common set
  -Wextra          # unused parameters, missing initialisers and the like
  -Wpedantic       # no compiler extensions slip in
  -Wshadow         # a local hiding a member is a classic source of wrong writes
  -Wnon-virtual-dtor  # items are destroyed through base pointers
  -Wold-style-cast # casts of 8-bit text must stay visible
  -Wconversion     # silent narrowing between sizes and 32-bit places
  -Wsign-conversion
  $<$<BOOL:${KALMORA_WERROR}>:-Werror>
)
# Conversions between 8-bit texts and QString must be spelled out.
target_compile_definitions(kalmora_warnings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
