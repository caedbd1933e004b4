#include "frame/app_root.h"

#include "frame/image_network_factory.h"

#include <zuvex/module_host.h>

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

QQuickItem *AppRoot::mount(zuvex::ModuleHost *host)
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
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Zuvex/Main.qml")));
    QObject *object = component.create();
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        qWarning().noquote() << "AppRoot: interface root failed to load:" << component.errorString();
        delete object;
        return nullptr;
    }
    root->setParent(window->contentItem());
    root->setParentItem(window->contentItem());
    const auto fit = [root, window] { root->setSize(window->contentItem()->size()); };
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, root, fit);
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, root, fit);
    fit();
    root->forceActiveFocus();
    return root;
}
