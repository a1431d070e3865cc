# How the game presents itself to a Linux desktop: its id, where it installs, its icon sizes.
# Read by the program's entry point, the install rules and the tests of the installed tree and of
# the running window (each in its own directory scope, so no include guard), so each fact lives
# here once.
include(GNUInstallDirs)

# Reverse-DNS id: names the desktop entry, the icon and the AppStream component alike, and the
# running window (its Wayland app_id and X window class), so that a dock matches the one to the
# other.
set(ORVANE_APP_ID "io.github.orvane.Orvane")

# Debian puts game binaries in <prefix>/games (on every user's PATH there), not in <prefix>/bin.
set(ORVANE_INSTALL_GAMESDIR "games" CACHE STRING
    "Where the game's executable installs, relative to the prefix")

# The hicolor sizes a desktop looks for, from panel and menu sizes up to a store page.
set(ORVANE_ICON_SIZES 16 32 48 64 128 256)

# The icon's pixel art in every size it is drawn at. Every size in ORVANE_ICON_SIZES has a drawing
# of its own, which installs as it is; a size added without one is sampled from the nearest
# larger drawing.
file(GLOB ORVANE_ICON_ART CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/icons/128_*.png")
