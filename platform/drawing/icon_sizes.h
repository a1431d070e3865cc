// The two sizes a window's icon comes in, in logical pixels: the small one of title bars and
// menus, the large one of task switchers and of the icon a window draws. Private to the dialog
// layer.
#pragma once

inline constexpr int kSmallIconSize = 16;
inline constexpr int kLargeIconSize = 32;
