#include "core/nom_chaine.h"

#include "utils/whitespace.h"

#include <QRegularExpression>

QString nomChaine(QStringView name)
{
    static const QString s = QStringLiteral("[") + kWhitespaceClass + QStringLiteral("]");
    static const QRegularExpression entreBarres(
        QStringLiteral("^%1*[|\\[]%1*([A-Za-z0-9+]{1,6})%1*[|\\]]%1*").arg(s));
    static const QRegularExpression avantDeuxPoints(
        QStringLiteral("^%1*([A-Z0-9+]{1,6}(?:-[A-Z0-9+]{1,6})?)%1*:%1*").arg(s));

    QRegularExpressionMatch m = entreBarres.match(name);
    if (!m.hasMatch())
        m = avantDeuxPoints.match(name);
    if (!m.hasMatch())
        return name.toString();
    const QStringView reste = trimWhitespace(name.sliced(m.capturedEnd()));
    return reste.isEmpty() ? name.toString() : reste.toString();
}
