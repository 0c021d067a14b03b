#include "shell/platform/PatchView.h"

#include "foundation/RunError.h"

namespace {

// The control array element that does not exist.
constexpr std::int32_t NoSuchArrayElement = 340;

} // namespace

void RequireCheck(int index, int value)
{
    if (index != PatchView::ConnectedBox && index != PatchView::AppliedBox)
        throw RunError(NoSuchArrayElement, "Control array element '" + std::to_string(index) + "' doesn't exist");
    if (value < 0 || value > 2)
        throw InvalidPropertyValue();
}
