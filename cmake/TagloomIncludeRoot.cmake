# A target sees only the folders it was given: each folder gets a root of its own in the build
# tree, holding one link named like the folder, so includes keep the form "text/text_codec.h"
# and reach no sibling folder.
function(tagloom_include_root target scope folder_dir)
  get_filename_component(folder ${folder_dir} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder_dir} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
