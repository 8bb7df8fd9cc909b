# Every outside library the system builds on comes from Debian's packages
# (scripts/install-deps installs them).
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Sql Xml Test Concurrent)
# Forms are made by uic through cmake/uic-in-place.in, which has a stacked
# widget's pages and a scroll area's contents made where they go (see there
# why).
get_target_property(VESK_REAL_UIC Qt5::uic IMPORTED_LOCATION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/uic-in-place.in ${CMAKE_BINARY_DIR}/uic-in-place @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set_target_properties(Qt5::uic PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/uic-in-place)
find_package(PkgConfig REQUIRED)
find_package(Qca-qt5 REQUIRED)   # the cipher service
pkg_check_modules(QUAZIP REQUIRED IMPORTED_TARGET quazip)   # book packages
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)   # update patches (7z)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)   # the check of compressed Flash movies
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)   # the check of Flash movies compressed with LZMA
pkg_check_modules(POPPLER_QT5 REQUIRED IMPORTED_TARGET poppler-qt5)   # the PDF rendering plug-in
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler)           # its look at a form's resources
pkg_check_modules(SYNCTEX REQUIRED IMPORTED_TARGET synctex)           # the viewer's jump to TeX sources
# Progress on the desktop's launcher, over the session bus.
find_package(Qt5 5.15 REQUIRED COMPONENTS DBus)
# Printing PDF documents from the viewer.
find_package(Qt5 5.15 REQUIRED COMPONENTS PrintSupport)
# The media player of the player module, loaded when something is first played.
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia)
# Xlib: the start-up object takes its notice that the display went away.
find_package(X11 REQUIRED)
# The web-engine text-view back-end.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets WebEngineCore WebChannel)
# The Qt Designer collections of the UI libraries: plug-ins of Designer only,
# which nothing of the reader links or loads.
find_package(Qt5 5.15 REQUIRED COMPONENTS Designer UiPlugin DesignerComponents)
