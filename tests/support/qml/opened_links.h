#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// The links the views hand to the desktop (QML: `OpenedLinks` from
// "ZuvexTest"): taken here, so that no browser or store starts during tests.
class OpenedLinks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList urls READ urls NOTIFY urlsChanged)

public:
    OpenedLinks();
    ~OpenedLinks() override;
    QStringList urls() const { return m_urls; }
    Q_INVOKABLE void clear();

public slots:
    void open(const QUrl &url);

signals:
    void urlsChanged();

private:
    QStringList m_urls;
};
