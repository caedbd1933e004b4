#pragma once

#include <QStringView>

// Whether an error line of the media engine comes from its search for a
// hardware decoder or video output interop (libcuda, VA-API, VDPAU, V4L2
// decoders that this machine lacks) rather than from the stream: the engine
// logs those on every open where no such hardware exists, and then decodes
// in software. `prefix` is the engine's module name ("ffmpeg", "vaapi",
// "vo/gpu/cuda", ...).
bool isDecoderProbe(QStringView prefix, QStringView text);
