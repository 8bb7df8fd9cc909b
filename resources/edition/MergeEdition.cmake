# cmake -DSOURCE=<shipped edition.ini> -DKEY=<public key file> -DTARGET=<Bin/edition.ini> -P MergeEdition.cmake
# The installation's edition file is the shipped one followed by the
# [Packages] section with the public half of the key that signs the build's
# own book packages (Base64 DER, as the importer reads it).
file(READ ${SOURCE} merged)
file(READ ${KEY} key)
string(STRIP "${key}" key)
string(APPEND merged "\n[Packages]\nPublicKey=${key}\n")
set(current "")
if(EXISTS ${TARGET})
    file(READ ${TARGET} current)
endif()
if(NOT current STREQUAL merged)
    file(WRITE ${TARGET} "${merged}")
endif()
