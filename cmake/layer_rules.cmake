# Which folder of src/ may include which: the one table the build links by and the layer check
# reads. A folder may always include itself; game/platform is the game's only way down.
#   folder          library    may include
set(steelfall_layer_rules
  "engine          sf_engine"
  "physics         sf_physics  engine"
  "render          sf_render   engine"
  "audio           sf_audio    engine"
  "services        sf_services engine"
  "kits            sf_kits     engine physics render audio services"
  "game/platform   sf_game     engine physics render audio services kits"
  "game            sf_game     game/platform"
  "app             sf_app      engine physics render audio services kits game/platform game")

# Splits row `row` into <prefix>_FOLDER, <prefix>_LIBRARY and <prefix>_USES.
function(steelfall_layer_row row prefix)
  string(REGEX REPLACE " +" ";" fields "${row}")
  list(POP_FRONT fields folder library)
  set(${prefix}_FOLDER ${folder} PARENT_SCOPE)
  set(${prefix}_LIBRARY ${library} PARENT_SCOPE)
  set(${prefix}_USES ${fields} PARENT_SCOPE)
endfunction()

# The row whose folder holds `path` (relative to src/), the deepest one; empty if none.
function(steelfall_layer_of path out)
  set(best "")
  foreach(row IN LISTS steelfall_layer_rules)
    steelfall_layer_row("${row}" r)
    string(LENGTH "${r_FOLDER}" n)
    string(LENGTH "${best}" bestLength)
    if((path STREQUAL r_FOLDER OR path MATCHES "^${r_FOLDER}/") AND n GREATER bestLength)
      set(best ${r_FOLDER})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The library that builds `folder`.
function(steelfall_layer_library folder out)
  foreach(row IN LISTS steelfall_layer_rules)
    steelfall_layer_row("${row}" r)
    if(r_FOLDER STREQUAL folder)
      set(${out} ${r_LIBRARY} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
