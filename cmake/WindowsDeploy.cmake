# Windows only (included by Install.cmake): once the program and its library are in place,
# windeployqt copies the Qt DLLs, plug-ins and the QML modules the views import beside them,
# and the other DLLs the program needs (QCoro, QtKeychain, from vcpkg) follow. The program's
# own modules (QuillBay.Teacher.*) are compiled into its library: windeployqt, scanning the
# sources, copies only the Qt modules they import.
find_program(QB_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)

install(CODE "
  execute_process(
    COMMAND \"${QB_WINDEPLOYQT}\" --no-translations --no-system-d3d-compiler --compiler-runtime
            --qmldir \"${QB_ROOT}/src\"
            --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillbay_teacher.exe\"
            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:app>\"
    RESULT_VARIABLE qb_windeployqt_result)
  if(NOT qb_windeployqt_result EQUAL 0)
    message(FATAL_ERROR \"windeployqt failed: \${qb_windeployqt_result}\")
  endif()
")

# Windows' own DLLs stay out, by name and by folder; Qt's come from windeployqt, the
# compiler's run-time from its --compiler-runtime. CMake matches the names in lower case.
set(qb_windows_dlls kernel32 user32 gdi32 shell32 advapi32 ole32 oleaut32 dwmapi ws2_32 msvcrt
  crypt32 bcrypt winmm dxgi d3d11 d3d12 dwrite iphlpapi secur32 shlwapi uxtheme version)
list(TRANSFORM qb_windows_dlls REPLACE "(.+)" "^\\1\\\\.dll$")
set(qb_vcpkg_bin)
if(DEFINED VCPKG_INSTALLED_DIR AND DEFINED VCPKG_TARGET_TRIPLET)
  set(qb_vcpkg_bin "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
endif()
install(RUNTIME_DEPENDENCY_SET qb_runtime_dlls
  DESTINATION ${CMAKE_INSTALL_BINDIR}
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^qt6" "^vcruntime" "^msvcp" ${qb_windows_dlls}
  POST_EXCLUDE_REGEXES "[Ss]ystem32" "[Ss]ys[Ww][Oo][Ww]64"
  DIRECTORIES ${qb_vcpkg_bin} $<TARGET_FILE_DIR:quillbay_teacher> $<TARGET_FILE_DIR:app>)
