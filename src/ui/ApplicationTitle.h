// The application's title and desktop identity.
#pragma once

namespace zarvik {

// The desktop entry's name and the windows' class (WM_CLASS instance on X11, the application id
// on Wayland), which the entry's StartupWMClass names.
inline constexpr const char* kDesktopId = "org.zarvik.Zarvik";

// Sets the application title "Zarvik energii" (task-bar entry, caption of error boxes) and the
// desktop entry the window belongs to. The title is set as the application name rather than the
// display name: on X11 Qt appends a display name to every window caption, and the main window's
// caption must read exactly "Zarvik energii chłodu" or "Zarvik energii ciepła".
// Call before the first window is shown.
void SetApplicationTitle();

}  // namespace zarvik
