# Every outside library the system builds on comes from Debian's packages
# (scripts/install-deps installs them).
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Sql Xml Test Concurrent)
find_package(PkgConfig REQUIRED)
find_package(Qca-qt5 REQUIRED)   # the cipher service
pkg_check_modules(QUAZIP REQUIRED IMPORTED_TARGET quazip)   # book packages
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)   # update patches (7z)
pkg_check_modules(POPPLER_QT5 REQUIRED IMPORTED_TARGET poppler-qt5)   # the PDF rendering plug-in
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler)           # its look at a form's resources
pkg_check_modules(SYNCTEX REQUIRED IMPORTED_TARGET synctex)           # the viewer's jump to TeX sources
# Progress on the desktop's launcher, over the session bus.
find_package(Qt5 5.15 REQUIRED COMPONENTS DBus)
# Printing PDF documents from the viewer.
find_package(Qt5 5.15 REQUIRED COMPONENTS PrintSupport)
# The media player of the play bar and the media show.
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
# The web-engine text-view back-end.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets WebEngineCore WebChannel)
# The Qt Designer collections of the UI libraries: plug-ins of Designer only,
# which nothing of the reader links or loads.
find_package(Qt5 5.15 REQUIRED COMPONENTS Designer UiPlugin DesignerComponents)
