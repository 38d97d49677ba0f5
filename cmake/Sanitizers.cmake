# DIGESTOR_SANITIZE=address,undefined or thread instruments every target.
if(DIGESTOR_SANITIZE)
  add_compile_options(-fsanitize=${DIGESTOR_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${DIGESTOR_SANITIZE})
  if(DIGESTOR_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
