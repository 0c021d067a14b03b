#pragma once

#include <string>

// The program's UTF-8 text as Win32's UTF-16 and back.
std::wstring Wide(const std::string &text);
std::string Narrow(const std::wstring &text);
