// Answers the program's file panels as the player does: the path typed into the name field.
#pragma once

#include "platform/ModalSession.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>
#include <gtest/gtest.h>

namespace tilvora::test {

// Answers the next file panel with the path and accepts it.
inline void AnswerPanel(const QString& path)
{
    platform::PushModalResponder([path](QWidget* window) {
        auto* panel = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(panel, nullptr);
        const QFileInfo info(path);
        panel->setDirectory(info.absolutePath());
        panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(info.fileName());
        QMetaObject::invokeMethod(panel, "accept");
    });
}

} // namespace tilvora::test
