#pragma once

#include <QElapsedTimer>

class QQuickItem;
class QQuickWindow;

// Lines "ZUVEX_PERF: ..." for the benchmarks under bench/, each timed to the
// frame on screen that shows what the user waits for: the swap of the frame
// whose synchronisation saw it, not the moment the interface thread asked
// for it.
namespace BenchMarks {

// Once the splash stand-in shows its picture (its `shown` set), the frame
// on screen: "image_lancement_ms=" from the process start.
void watchSplashPicture(QQuickItem *standIn);

// When ZUVEX_PERF_PICTURES is set: the first frame on screen in which every
// poster in view ("poster" images inside the window and the views clipping
// them) has its picture, fully faded in, and that stays so while the grid
// fills: "categorie_images_ms=<ms from opening> images=<posters in view>".
void watchPosterPictures(QQuickWindow *window, QElapsedTimer opening);

// When ZUVEX_PERF_ZAP is set: from a zap key handled `keyAgeMs` ago, the
// frame on screen holding the first draw of the video view after the new
// stream's picture was reported: "zap_touche_dessin_ms=".
bool zapTimingOn();
void armZapPicture(qint64 keyAgeMs);
// The video view's renderer, on the render thread, after each draw.
void videoDrawn();
// Follows `window`'s frames for the zap timing (once per window).
void followZapFrames(QQuickWindow *window);

} // namespace BenchMarks
