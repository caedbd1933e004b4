/*
 * Holds the page item and locale provider for touch pages and turns opening requests into
 * navigation. Each request is announced by signal first, then carried out if a navigator is found.
 */
#include "screens/touch/touch_page_state.h"

#include "frame/navigator.h"

TouchPageState::TouchPageState(QObject *parent)
    : QObject(parent)
{
}

void TouchPageState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void TouchPageState::setLocaleProvider(QObject *localeProvider)
{
    if (m_localeProvider == localeProvider)
        return;
    m_localeProvider = localeProvider;
    emit localeProviderChanged();
}

void TouchPageState::openPage(const QString &page, const QVariantMap &props, Opening opening)
{
    const QUrl url(page);
    emit pageRequested(url, props, opening == Opening::Replace);
    // Without a page or navigator the signal is the only effect.
    Navigator *navigator = m_page ? Navigator::of(m_page) : nullptr;
    if (!navigator)
        return;
    if (opening == Opening::Replace)
        navigator->pushReplacement(url, props);
    else
        navigator->pushSlide(url, props);
}

// Works on its own copy of the map; an existing localeProvider entry is replaced.
QVariantMap TouchPageState::withLocale(QVariantMap props) const
{
    props.insert(QStringLiteral("localeProvider"), QVariant::fromValue(m_localeProvider.data()));
    return props;
}
