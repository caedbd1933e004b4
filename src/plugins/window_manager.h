// The window-management plug-in: the module sizes, places, titles, shows and
// switches the engine's window in and out of full screen, and may take over
// the user's close requests.
//
// Channel "zuvex/window_manager", arguments and results as CBOR maps; sizes
// and positions are logical pixels (Qt's device-independent pixels):
//   "ensureInitialized"                            -> null
//   "waitUntilReadyToShow"  answers once the window exists   -> null
//   "setTitleBarStyle"      {"titleBarStyle": "normal"}      -> null
//   "isFullScreen" / "isMaximized" / "isMinimized"           -> boolean
//   "setFullScreen"         {"isFullScreen": bool}           -> null
//   "unmaximize" / "restore"                                 -> null
//   "getBounds"             -> {"x", "y", "width", "height"} of the frame
//   "setSize"               {"width", "height"} of the content -> null
//   "setPosition"           {"x", "y"} of the frame           -> null
//   "setMinimumSize"        {"width", "height", "devicePixelRatio"} -> null
//   "setBackgroundColor"    {"argb": 0xAARRGGBB}              -> null
//   "setTitle"              {"title": text}                   -> null
//   "show"                  shown, restored when minimised    -> null
//   "focus"                 made the active window            -> null
//   "setPreventClose"       {"isPreventClose": bool}          -> null
//   "isPreventClose"                                          -> boolean
//   "close"                 as if the user asked (intercepted when prevented) -> null
//   "destroy"               closes the window whatever the interception -> null
// While close requests are prevented, a request to close the window leaves
// it open and sends the event "onEvent" {"eventName": "close"} on the channel.
// Errors: "invalid_arguments", "no_window" (the engine has no view), and
// "not_implemented" for methods and styles this platform does not serve.
#pragma once

#include <zuvex/engine.h>

inline constexpr char kWindowManagerChannel[] = "zuvex/window_manager";

void zuvexRegisterWindowManager(ZxRegistrar *registrar);
