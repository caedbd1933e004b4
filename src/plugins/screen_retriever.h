// The screen-retrieval plug-in: the displays the window may stand on.
//
// Channel "zuvex/screen_retriever", results as CBOR:
//   "getPrimaryDisplay" -> a display
//   "getAllDisplays"    -> a list of displays, the primary one first
// A display is a map {"id", "name", "primary", "x", "y", "width", "height",
// "visibleX", "visibleY", "visibleWidth", "visibleHeight", "scaleFactor"} in
// logical pixels; the visible area leaves out task bars and docks.
// Errors: "no_display" when the platform reports none, "not_implemented" for
// other methods.
#pragma once

#include <zuvex/engine.h>

inline constexpr char kScreenRetrieverChannel[] = "zuvex/screen_retriever";

void zuvexRegisterScreenRetriever(ZxRegistrar *registrar);
