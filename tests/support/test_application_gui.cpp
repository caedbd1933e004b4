/*
 * Builds a QGuiApplication; QT_QPA_PLATFORM must be set before this call.
 */
#include "test_application.h"

#include <QGuiApplication>

std::unique_ptr<QCoreApplication> createTestApplication(int &argc, char **argv)
{
    return std::make_unique<QGuiApplication>(argc, argv);
}
