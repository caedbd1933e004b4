#pragma once

#include <QByteArray>
#include <QString>

// Pictures a fake provider serves in place of real ones, drawn here so that
// no picture file ships with the sources. Each needs a QGuiApplication (the
// text is drawn with the system's fonts).
namespace drawn {

enum class Format { png, jpeg };

// A poster, 300x450: a gradient of the item's colour with its name written
// large, encoded as a provider's poster host would serve it.
QByteArray poster(int id, const QString &title, Format format = Format::png);
// A channel logo, 256x256: a disc of the channel's colour with its initials.
QByteArray logo(int id, const QString &name);

} // namespace drawn
