# The characters the interface font must draw: what the interface and the built-in texts use (a unit
# test checks they stay inside) and the Latin, Greek and Cyrillic letters a preset name may hold.
# One list serves both the glyphs the interface rasterizes and, on the web, the subset of the font
# file the page downloads; any other character draws as the font's replacement glyph (U+FFFD).
set(VORTELLE_UI_FONT_RANGES
  0x0020-0x007E  # Basic Latin
  0x00A0-0x024F  # Latin-1 Supplement, Latin Extended-A and -B
  0x0370-0x03FF  # Greek and Coptic
  0x0400-0x052F  # Cyrillic and Cyrillic Supplement
  0x1E00-0x1EFF  # Latin Extended Additional (Vietnamese, Welsh...)
  0x1F00-0x1FFF  # Greek Extended (polytonic)
  0x2000-0x206F  # General Punctuation (dashes, quotes, the ellipsis)
  0x20A0-0x20CF  # Currency Symbols
  0x2116-0x2116  # the numero sign
  0x2212-0x2212  # the minus sign
  0xFFFD-0xFFFD  # the replacement glyph, drawn for anything else
)

# "0x0020,0x007E,..." for the interface's glyph table, "U+0020-007E,..." for pyftsubset.
set(VORTELLE_UI_FONT_PAIRS "")
set(VORTELLE_UI_FONT_UNICODES "")
foreach(range ${VORTELLE_UI_FONT_RANGES})
  string(REPLACE "-" ";" ends ${range})
  list(GET ends 0 first)
  list(GET ends 1 last)
  list(APPEND VORTELLE_UI_FONT_PAIRS ${first} ${last})
  string(SUBSTRING ${first} 2 -1 first_hex)
  string(SUBSTRING ${last} 2 -1 last_hex)
  list(APPEND VORTELLE_UI_FONT_UNICODES "U+${first_hex}-${last_hex}")
endforeach()
list(JOIN VORTELLE_UI_FONT_PAIRS "," VORTELLE_UI_FONT_PAIRS)
list(JOIN VORTELLE_UI_FONT_UNICODES "," VORTELLE_UI_FONT_UNICODES)
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/ui/UiFontGlyphs.cpp PROPERTIES
  COMPILE_DEFINITIONS "VORTELLE_UI_FONT_RANGES=${VORTELLE_UI_FONT_PAIRS}")
