# The Debian package: cpack -G DEB in a build folder (scripts/package does it all). Libraries
# the two programs link come from the binaries themselves (dpkg-shlibdeps); what Qt loads at
# run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallimer97)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tray-resident personal scheduler and organiser")
# Lines within 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tallimer 97 sits in the system tray and, at the times you set, shows
reminders with an alarm sound, starts programs, and runs scripts that find
other programs' windows, type keystrokes into them and close them. Around the
schedule it keeps a to-do list, contacts, a clipboard saver, printed reports,
comma-delimited import and export, and an event log.")
set(CPACK_PACKAGE_CONTACT "Tallimer 97 developers <developers@tallimer97.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The database driver is a plugin: nothing links it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The alarm without a file of its own plays the sound theme's, decoded by GStreamer. On a
# Wayland desktop the windows are the compositor's own through Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, fonts-dejavu-core, sound-theme-freedesktop, gstreamer1.0-plugins-base, qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs' debug symbols go to a package of their own (tallimer97-dbgsym), which strips
# them from the programs themselves.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
