#pragma once

#include <string>

// The platform's message box: text, title and style number in, pressed button number out.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual int Show(const std::string &text, const std::string &title, int style) = 0;
};

namespace MsgStyle {
inline constexpr int OkOnly = 0;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16; // stop icon, OK only
} // namespace MsgStyle

namespace MsgAnswer {
inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgAnswer
