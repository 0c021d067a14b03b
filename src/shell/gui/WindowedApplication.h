#pragma once

#include <QApplication>
#include <memory>

// The application object of a windowed run. Where no display can be opened, the program ends
// with ExitStatus::NoDisplay and one line on standard error naming --unattended, instead of
// the toolkit's abort.
std::unique_ptr<QApplication> OpenWindowedApplication(int &argc, char *argv[]);
