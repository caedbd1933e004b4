/*
 * Builds the application object from QtCore alone, without a platform plug-in.
 */
#include "test_application.h"

std::unique_ptr<QCoreApplication> createTestApplication(int &argc, char **argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}
