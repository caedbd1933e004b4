#pragma once

#include <QString>

// The address of a smaller picture from the TMDB image host: the size
// segment of ".../t/p/<size>/..." becomes `taille` ("w185" for the category
// mosaic, "w342" for posters). Other addresses come back unchanged.
QString imageLegere(const QString &address, const QString &taille = QStringLiteral("w342"));
