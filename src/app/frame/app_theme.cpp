#include "frame/app_theme.h"

#include <QQmlEngine>

AppTheme *AppTheme::instance()
{
    static AppTheme *const object = new AppTheme;
    return object;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

const AppTheme &buildAppTheme()
{
    return *AppTheme::instance();
}
