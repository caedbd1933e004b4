#include "frame/app_root.h"

#include "frame/app_theme.h"
#include "frame/image_network_factory.h"
#include "frame/log_categories.h"
#include "frame/startup.h"

#include <zuvex/module_host.h>

#include <QCoroSignal>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Puts `object` into the window, the size of its content; null (and the
// object deleted) when it is no item.
QQuickItem *placer(QObject *object, QQuickWindow *window)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    const auto fit = [item, window] { item->setSize(window->contentItem()->size()); };
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, item, fit);
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, item, fit);
    fit();
    return item;
}

} // namespace

AppRoot::AppRoot(zuvex::ModuleHost *host) : m_host(host)
{
    QQmlEngine *engine = host->qmlEngine();
    QQuickWindow *window = host->window();
    // Before the first view asks for a picture.
    ImageNetworkFactory::installOn(engine);
    // The grids build the rows just outside the view between frames, so an
    // arrow step finds its row ready. Without a controller the engine builds
    // every such row at once, inside the key that scrolls to it.
    if (!engine->incubationController())
        engine->setIncubationController(window->incubationController());
    // Qt 6.4 cannot load a module by name: the views are reached by their
    // resource URL.
    engine->addImportPath(QStringLiteral("qrc:/"));
}

AppRoot::~AppRoot() = default;

QQuickItem *AppRoot::showSplash()
{
    QQmlEngine *engine = m_host->qmlEngine();
    QQuickWindow *window = m_host->window();
    const QSizeF taille = window->contentItem()->size();
    // The same address as the root's splash asks for, so the picture decoded
    // here is the one it shows.
    const QUrl image = QUrl(QStringLiteral("qrc:/Zuvex/"))
                           .resolved(QUrl(Startup::splashImage(taille.width(), taille.height())));
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Zuvex/frame/SplashStandIn.qml")));
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("wanted"), image}, {QStringLiteral("color"), AppTheme::background()}});
    if (!object)
        qCWarning(lcShell).noquote() << "AppRoot: splash stand-in failed to load:" << component.errorString();
    m_standIn = placer(object, window);
    // Only now: the loader's thread reads one file at a time, and the
    // stand-in's would wait behind the root's.
    loadRoot();
    return m_standIn;
}

void AppRoot::loadRoot()
{
    if (m_component)
        return;
    m_component = std::make_unique<QQmlComponent>(m_host->qmlEngine());
    m_component->loadUrl(QUrl(QStringLiteral("qrc:/Zuvex/Main.qml")), QQmlComponent::Asynchronous);
}

QCoro::Task<QQuickItem *> AppRoot::monter()
{
    loadRoot();
    if (m_component->isLoading())
        co_await qCoro(m_component.get(), &QQmlComponent::statusChanged);
    QObject *object = m_component->isReady() ? m_component->create() : nullptr;
    QQuickItem *root = placer(object, m_host->window());
    if (!root) {
        qCWarning(lcShell).noquote() << "AppRoot: interface root failed to load:" << m_component->errorString();
        co_return nullptr;
    }
    // The root is opaque and drawn above the stand-in: both changes reach
    // the screen in the same frame.
    delete m_standIn.data();
    root->forceActiveFocus();
    co_return root;
}
