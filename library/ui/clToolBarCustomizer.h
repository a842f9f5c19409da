// The small dialog in which the user arranges a toolbar: the items it may hold on the left,
// the items it shows on the right.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QListWidget;

class clToolBarCustomizer : public QDialog {
    Q_OBJECT
public:
    // Each entry: identifier and the label the user sees.
    using Entries = std::vector<std::pair<QString, QString>>;

    clToolBarCustomizer(
        Entries allowed, const QStringList& current, QStringList defaults, QWidget* parent = nullptr);

    QStringList Identifiers() const;
    // Runs in a modal session; true when the user pressed OK.
    bool Run();

private:
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int by);
    void UseDefaults();
    void Show(const QStringList& identifiers);
    QString LabelOf(const QString& identifier) const;

    Entries fAllowed;
    QStringList fDefaults;
    QListWidget* fAllowedList;
    QListWidget* fCurrentList;
};
