#include "platform/CustomWidgets.h"

namespace platform {

QWidget* CreateCustomWidget(const QString& className, QWidget* parent, const QString& name)
{
    (void)className;
    (void)parent;
    (void)name;
    return nullptr;
}

} // namespace platform
