#pragma once

#include <QApplication>
#include <memory>

class LogFile;

// The application object of a windowed run. Where no display can be opened, the program ends
// with ExitStatus::NoDisplay, one line on standard error naming --unattended and the log
// file's result record, instead of the toolkit's abort.
std::unique_ptr<QApplication> OpenWindowedApplication(int &argc, char *argv[], LogFile &logFile);
