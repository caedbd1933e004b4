#pragma once

#include "models/store_links.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The built-in texts of the apps button and page, French or English.
class AppsPageTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY englishChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY englishChanged)
    Q_PROPERTY(QString title READ title NOTIFY englishChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY englishChanged)
    Q_PROPERTY(QString close READ close NOTIFY englishChanged)
    // The button's picture (a path under the module's assets).
    Q_PROPERTY(QString buttonPicture READ buttonPicture NOTIFY englishChanged)

public:
    explicit AppsPageTexts(QObject *parent = nullptr);

    bool english() const { return m_english; }
    void setEnglish(bool english);
    QString tooltip() const;
    QString title() const;
    QString subtitle() const;
    QString close() const;
    QString buttonPicture() const;

signals:
    void englishChanged();

private:
    bool m_english = false;
};

// The rows of the apps page: the maker's other applications in list order,
// each with the control its row shows.
class AppsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY englishChanged)
    // The application showing the page ("iptv"): its row, if any, reads
    // "Installed".
    Q_PROPERTY(QString currentId READ currentId WRITE setCurrentId NOTIFY currentIdChanged)

public:
    enum class Action { Installed, Download, ComingSoon };
    Q_ENUM(Action)
    enum Role {
        AppIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        IconRole,
        ActionRole,
        ActionLabelRole,
        ProductIdRole,
    };

    explicit AppsListModel(QObject *parent = nullptr);
    AppsListModel(QList<ZuvexApp> apps, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool english() const { return m_english; }
    void setEnglish(bool english);
    QString currentId() const { return m_currentId; }
    void setCurrentId(const QString &currentId);

    static Action actionFor(const ZuvexApp &app, const QString &currentId);
    static QString actionLabel(Action action, bool english);

    // The row's action control pressed: opens the store page of a
    // published application; the other controls do nothing.
    Q_INVOKABLE bool press(int row) const;

signals:
    void englishChanged();
    void currentIdChanged();

private:
    QList<ZuvexApp> m_apps;
    bool m_english = false;
    QString m_currentId = QStringLiteral("iptv");
};
