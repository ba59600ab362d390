# zhidu_embed(<target> <symbol> <file>) compiles the bytes of <file> into <target> as
#   namespace zhidu::embedded { extern const unsigned char <symbol>_data[]; extern const std::size_t <symbol>_size; }
# The array carries one extra NUL after the bytes, which <symbol>_size does not count.
set(ZHIDU_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)

function(zhidu_embed target symbol file)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol} -P ${ZHIDU_EMBED_SCRIPT}
        DEPENDS ${file} ${ZHIDU_EMBED_SCRIPT}
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()
