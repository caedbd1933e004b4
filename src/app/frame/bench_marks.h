#pragma once

#include <QElapsedTimer>

class QQuickItem;
class QQuickWindow;

// Lines "ZUVEX_PERF: ..." for the benchmarks under bench/, each timed to the
// frame on screen that shows what the user waits for: the swap of the frame
// whose synchronisation saw it, not the moment the interface thread asked
// for it. The zap's are the player's own (player/zap_marks.h).
namespace BenchMarks {

// Once the splash stand-in shows its picture (its `shown` set), the frame
// on screen: "image_lancement_ms=" from the process start.
void watchSplashPicture(QQuickItem *standIn);

// When ZUVEX_PERF_PICTURES is set: the first frame on screen in which every
// poster in view ("poster" images inside the window and the views clipping
// them) has its picture, fully faded in, and that stays so while the grid
// fills: "categorie_images_ms=<ms from opening> images=<posters in view>".
void watchPosterPictures(QQuickWindow *window, QElapsedTimer opening);

} // namespace BenchMarks
