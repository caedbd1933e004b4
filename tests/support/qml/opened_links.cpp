#include "qml/opened_links.h"

#include <QDesktopServices>

OpenedLinks::OpenedLinks()
{
    for (const char *scheme : {"http", "https", "ms-windows-store", "market", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

OpenedLinks::~OpenedLinks()
{
    for (const char *scheme : {"http", "https", "ms-windows-store", "market", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void OpenedLinks::clear()
{
    m_urls.clear();
    emit urlsChanged();
}

void OpenedLinks::open(const QUrl &url)
{
    m_urls.append(url.toString());
    emit urlsChanged();
}
