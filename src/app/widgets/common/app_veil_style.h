#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How dark the application background's veil is, from top to bottom
// (QML: `AppVeilStyle.Gradient`, `AppVeilStyle.Uniform`,
// `AppVeilStyle.opacities(style, intensity)`).
class AppVeilStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Style { Gradient, Uniform };
    Q_ENUM(Style)

    static constexpr double kMaxOpacity = 0.96;

    explicit AppVeilStyle(QObject *parent = nullptr);

    // The black veil's opacity at the top, the middle and the bottom. The
    // intensity scales the style's values (every view gives 1.0); each stays
    // within 0 to 0.96.
    static QList<double> veilOpacities(Style style, double intensity);
    Q_INVOKABLE QList<double> opacities(int style, double intensity) const;
};
