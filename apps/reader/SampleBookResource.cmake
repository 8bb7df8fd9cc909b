# Writes the C++ source of the sample book resource: the package through rcc
# when it exists, an empty source otherwise. The output is replaced only when
# it changes, so that nothing is rebuilt in vain.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
if(EXISTS ${MBK})
    file(WRITE ${OUT}.qrc
        "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/ReaderApp\">"
        "<file alias=\"00001_001.mbk\">${MBK}</file></qresource></RCC>\n")
    execute_process(COMMAND ${RCC} --name SampleBook -o ${OUT}.tmp ${OUT}.qrc RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "rcc failed on the sample book: ${result}")
    endif()
else()
    file(WRITE ${OUT}.tmp "// This build makes no sample book.\n")
endif()
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
