# The Windows package: one zip that a user unpacks and runs from, made with
#   cpack -G ZIP        (in the build folder; or: cmake --build BUILD --target package)
# It holds benchmk.exe, LICENSE.txt and README.txt in one folder, the two
# texts with CR LF line ends, as Windows editors expect them.

set(BENCHMK_ZIP_STAGE ${PROJECT_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${BENCHMK_ZIP_STAGE}/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${BENCHMK_ZIP_STAGE}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${BENCHMK_ZIP_STAGE}/LICENSE.txt ${BENCHMK_ZIP_STAGE}/README.txt
        DESTINATION . COMPONENT benchmk)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME benchmk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the benchmk authors")
set(CPACK_PACKAGE_FILE_NAME benchmk-${PROJECT_VERSION}-win64)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL benchmk)
include(CPack)
