#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One tile of a landing rail: its title, its picture address (empty for
// none) and its watched fraction (0 shows no bar).
struct RailItem
{
    QString title;
    QString imageUrl;
    double progress = 0;

    bool operator==(const RailItem &) const = default;
};

// The tiles of one landing rail, with the roles of PosterListModel (title,
// imageUrl, progress), so that a rail shows either model. Addresses are
// handed out at the reduced picture size.
class RailListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the landing page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ImageUrlRole, ProgressRole };

    explicit RailListModel(QObject *parent = nullptr);

    void setItems(QList<RailItem> items);
    const QList<RailItem> &items() const { return m_items; }
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<RailItem> m_items;
};
