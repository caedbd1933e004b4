#pragma once

#include <QtGlobal>

class QQuickWindow;

// When ZUVEX_PERF_ZAP is set, the line "ZUVEX_PERF: zap_touche_dessin_ms="
// for bench/player_zap_bench.sh: from a zap key handled `keyAgeMs` ago, the
// frame on screen holding the first draw of the video view after the new
// stream's picture was reported.
namespace ZapMarks {

bool timingOn();
void armPicture(qint64 keyAgeMs);
// The video view's renderer, on the render thread, after each draw.
void videoDrawn();
// Follows `window`'s frames for the zap timing (once per window).
void followFrames(QQuickWindow *window);

} // namespace ZapMarks
