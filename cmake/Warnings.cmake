# One set of warnings for every target of ours.
function(tilvora_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
