#pragma once

#include <QCoreApplication>
#include <memory>

// The application object of a test program: a QCoreApplication for the
// tests of the base and data layers, which link no Qt Gui, a QGuiApplication
// for the shell's. Each test program links one of the two definitions.
std::unique_ptr<QCoreApplication> createTestApplication(int &argc, char **argv);
