// Our own widget classes (stepper, picture button, colour well), made by name for the
// window-resource loader.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// A new widget of the named class with the given parent and object name, or nullptr when the
// class is not one of ours (the loader then asks Qt).
QWidget* CreateCustomWidget(const QString& className, QWidget* parent, const QString& name);

} // namespace platform
