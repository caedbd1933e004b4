#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <optional>

class QJSEngine;
class QQmlEngine;

// A newer version of the program and where to download it.
struct UpdateOffer
{
    QString version;
    QUrl link; // always https

    bool operator==(const UpdateOffer &) const = default;
};

// Asks the maker's service once per run whether a newer desktop version
// exists, and offers it at most once per process.
class WindowsUpdateService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static WindowsUpdateService *instance();
    static WindowsUpdateService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Checks for a newer version. When there is one and `navigator` (the
    // interface root's navigator) still exists, announces the offer through
    // updateOffered, for the dialog shown over the current screen, and gives
    // it back; otherwise gives nothing. Never throws: failures are logged.
    static QCoro::Task<std::optional<UpdateOffer>> verifier(QPointer<QObject> navigator);

    // True when `candidate` is a strictly higher version than `installed`.
    static bool estPlusRecente(const QString &candidate, const QString &installed);
    // "v1.2.3+7" → 1, 2, 3; a piece that is not a number counts 0.
    static QList<qint64> _segments(const QString &text);

    static bool dialogShown();
    static void resetForTests();

signals:
    void updateOffered(const QString &version, const QUrl &link);

private:
    WindowsUpdateService() = default;
    bool m_dialogShown = false;
};
