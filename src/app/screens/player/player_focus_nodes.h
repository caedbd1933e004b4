#pragma once

#include <QString>

// The player view's focus nodes, named by the labels its controls carry:
// the state's two files (the playback course, and the keys with the
// controls' visibility) both move the focus by these names.
namespace PlayerFocusNodes {

inline const QString screen = QStringLiteral("lecteur");
inline const QString play = QStringLiteral("tvPlay");
inline const QString list = QStringLiteral("tvList");
inline const QString reload = QStringLiteral("tvReload");
inline const QString tracks = QStringLiteral("tvTracks");
inline const QString format = QStringLiteral("tvFormat");
inline const QString guide = QStringLiteral("tvGuide");
inline const QString fav = QStringLiteral("tvFav");
inline const QString fullscreen = QStringLiteral("tvFullscreen");

} // namespace PlayerFocusNodes
