# The Debian package of everything the install rules install, made by
# `cpack -G DEB` in the build folder (scripts/package): vel3_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME vel3)
set(CPACK_PACKAGE_VENDOR "the vel3 developers")
set(CPACK_PACKAGE_CONTACT "the vel3 developers <maintainers@users.noreply.c-seed-13ba6410.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of a text-mode disk magazine on an emulated VGA PC")
# Lines of the package's long description, as apt shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "vel3 reads one issue of a text-mode disk magazine of the BBS art scene:"
  "the title with its scroller, the animated main menu, the section lists,"
  "the article viewer and the VGA effects between them, on a small emulated"
  "PC (VGA adapter, video BIOS, keyboard and DOS services). It shows the"
  "magazine in a window, in a terminal, or headless for scripts, and takes"
  "pictures and GIF recordings of it."
  "The package holds the issue itself, and vel3-pack and vel3-textart, the"
  "editors' tools for making an issue from text and ANSI art.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the commands link (SDL2, libpng, giflib, the C++ runtime)
# become the package's dependencies, with the versions dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
