/*
 * Finds entries by name in the control and menu tables with a linear scan, and runs a menu item's
 * handler.
 */
#include "core/main_form.h"

namespace core {

std::size_t ControlIndex(std::string_view name)
{
    std::size_t i = 0;
    while (i < kControlCount && kControls[i].Name != name) ++i;
    return i;
}

std::size_t MenuIndex(std::string_view name)
{
    std::size_t i = 0;
    while (i < kMenuCount && kMenus[i].Name != name) ++i;
    return i;
}

void MenuClick(TKelpraMain& form, std::size_t index)
{
    // An out-of-range index, a menu or a separator has no handler here and does nothing.
    if (index < kMenuCount && kMenus[index].OnClick) kMenus[index].OnClick(form);
}

}  // namespace core
