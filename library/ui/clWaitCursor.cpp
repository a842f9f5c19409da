/*
 * Empties Qt's stack of override cursors before pushing the hand, so repeated calls leave one
 * entry.
 */
#include "library/ui/clWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetArrowCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void SetPointingCursor()
{
    SetArrowCursor();
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
}
