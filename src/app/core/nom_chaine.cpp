#include "core/nom_chaine.h"

#include "utils/whitespace.h"

#include <QRegularExpression>

QString nomChaine(QStringView name)
{
    static const QString s = QStringLiteral("[") + kWhitespaceClass + QStringLiteral("]");
    static const QRegularExpression betweenBars(
        QStringLiteral("^%1*[|\\[]%1*([A-Za-z0-9+]{1,6})%1*[|\\]]%1*").arg(s));
    static const QRegularExpression beforeColon(
        QStringLiteral("^%1*([A-Z0-9+]{1,6}(?:-[A-Z0-9+]{1,6})?)%1*:%1*").arg(s));

    QRegularExpressionMatch m = betweenBars.match(name);
    if (!m.hasMatch())
        m = beforeColon.match(name);
    if (!m.hasMatch())
        return name.toString();
    const QStringView reste = trimWhitespace(name.sliced(m.capturedEnd()));
    return reste.isEmpty() ? name.toString() : reste.toString();
}
