/*
 * Compares the name exactly, case included, against each class with and without its namespace, so
 * either spelling gives the same widget. The object name is set only after a match; without one
 * nothing is created and the answer is nullptr.
 */
#include "platform/CustomWidgets.h"

#include "platform/widgets/ColourWell.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/Stepper.h"

#include <QWidget>

namespace platform {

QWidget* CreateCustomWidget(const QString& className, QWidget* parent, const QString& name)
{
    QWidget* widget = nullptr;
    if (className == QLatin1String("platform::Stepper") || className == QLatin1String("Stepper"))
        widget = new Stepper(parent);
    else if (className == QLatin1String("platform::PictureButton")
        || className == QLatin1String("PictureButton"))
        widget = new PictureButton(parent);
    else if (className == QLatin1String("platform::ColourWell") || className == QLatin1String("ColourWell"))
        widget = new ColourWell(parent);
    if (widget)
        widget->setObjectName(name);
    return widget;
}

} // namespace platform
