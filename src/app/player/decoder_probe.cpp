#include "player/decoder_probe.h"

#include <QLatin1StringView>

namespace {

bool startsWithAny(QStringView text, std::initializer_list<const char *> heads)
{
    for (const char *head : heads)
        if (text.startsWith(QLatin1StringView(head)))
            return true;
    return false;
}

bool containsAny(QStringView text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1StringView(part)))
            return true;
    return false;
}

} // namespace

bool isDecoderProbe(QStringView prefix, QStringView text)
{
    // Modules that only ever speak of hardware: the interops of the video
    // output and the hardware APIs themselves.
    if (prefix.startsWith(u"vo/") || prefix == u"vo"
        || startsWithAny(prefix, {"vaapi", "vdpau", "cuda", "nvdec", "drm", "d3d", "dxva", "vulkan", "v4l2"}))
        return true;
    text = text.trimmed();
    // The decoding library's device set-up, and its wrappers around
    // hardware decoders ("h264_v4l2m2m: can't configure decoder").
    if (startsWithAny(text, {"AVHWDeviceContext", "AVHWFramesContext"}))
        return true;
    if (prefix.startsWith(u"ffmpeg")
        && containsAny(text, {"_v4l2m2m", "_cuvid", "_qsv", "_mmal", "_mediacodec", "_rkmpp", "_vaapi", "_nvdec"}))
        return true;
    return containsAny(text, {"Cannot load libcuda", "Cannot load libnvcuvid", "Could not dynamically load CUDA",
                              "Failed to open VDPAU backend", "Failed to load CUDA"});
}
