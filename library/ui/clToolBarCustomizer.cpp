/*
 * Lets the user edit a list of toolbar identifiers by copying, removing and reordering labelled
 * rows. The list rows hold the working state: each shows a label and carries its identifier under
 * Qt::UserRole, and the buttons change the right-hand list directly. A caller builds the dialog,
 * calls Run and then reads Identifiers. Cancel does not restore the earlier rows, so the result of
 * Run has to decide whether the edited list counts.
 */
#include "library/ui/clToolBarCustomizer.h"

#include "platform/ModalSession.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press Add
// or Remove. With that turned off, Enter is left to the button box.
QPushButton* Button(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

clToolBarCustomizer::clToolBarCustomizer(
    Entries allowed, const QStringList& current, QStringList defaults, QWidget* parent)
    : QDialog(parent)
    , fAllowed(std::move(allowed))
    , fDefaults(std::move(defaults))
    , fAllowedList(new QListWidget(this))
    , fCurrentList(new QListWidget(this))
{
    setObjectName(QStringLiteral("ToolbarCustomizer"));
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    fAllowedList->setObjectName(QStringLiteral("allowed"));
    fCurrentList->setObjectName(QStringLiteral("current"));
    for (const auto& [identifier, label] : fAllowed) {
        auto* item = new QListWidgetItem(label, fAllowedList);
        item->setData(Qt::UserRole, identifier);
    }
    Show(current);

    auto* add = Button("add", QStringLiteral("Add"), this);
    auto* remove = Button("remove", QStringLiteral("Remove"), this);
    auto* up = Button("up", QStringLiteral("Move Up"), this);
    auto* down = Button("down", QStringLiteral("Move Down"), this);
    auto* defaultsButton = Button("defaults", QStringLiteral("Use Default Set"), this);
    connect(add, &QPushButton::clicked, this, &clToolBarCustomizer::AddSelected);
    connect(remove, &QPushButton::clicked, this, &clToolBarCustomizer::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(defaultsButton, &QPushButton::clicked, this, &clToolBarCustomizer::UseDefaults);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { add, remove, up, down, defaultsButton })
        buttons->addWidget(button);
    buttons->addStretch();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available items"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Toolbar"), this), 0, 2);
    grid->addWidget(fAllowedList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(fCurrentList, 1, 2);
    grid->addWidget(box, 2, 0, 1, 3);
}

// An identifier that is not among the allowed entries serves as its own label, so its row stays
// visible and Identifiers still returns it.
QString clToolBarCustomizer::LabelOf(const QString& identifier) const
{
    for (const auto& [known, label] : fAllowed) {
        if (known == identifier)
            return label;
    }
    return identifier;
}

void clToolBarCustomizer::Show(const QStringList& identifiers)
{
    // Deletes the old rows, so pointers to them must not be kept across a call.
    fCurrentList->clear();
    for (const QString& identifier : identifiers) {
        auto* item = new QListWidgetItem(LabelOf(identifier), fCurrentList);
        item->setData(Qt::UserRole, identifier);
    }
}

QStringList clToolBarCustomizer::Identifiers() const
{
    QStringList identifiers;
    for (int row = 0; row < fCurrentList->count(); ++row)
        identifiers.append(fCurrentList->item(row)->data(Qt::UserRole).toString());
    return identifiers;
}

// Inserts a copy after the current toolbar row, or at the end when there is none: with row 1
// current the copy lands at row 2. The copy becomes current, so repeated adds line up in order.
// The left list is unchanged, and the same item can be added twice.
void clToolBarCustomizer::AddSelected()
{
    QListWidgetItem* chosen = fAllowedList->currentItem();
    if (!chosen)
        return;
    const int at = fCurrentList->currentRow() < 0 ? fCurrentList->count() : fCurrentList->currentRow() + 1;
    auto* item = new QListWidgetItem(chosen->text());
    item->setData(Qt::UserRole, chosen->data(Qt::UserRole));
    fCurrentList->insertItem(at, item);
    fCurrentList->setCurrentRow(at);
}

void clToolBarCustomizer::RemoveSelected()
{
    // takeItem gives up ownership, hence the delete. Without a current row it is asked for row -1
    // and returns nullptr, which delete ignores.
    delete fCurrentList->takeItem(fCurrentList->currentRow());
}

void clToolBarCustomizer::MoveSelected(int by)
{
    const int row = fCurrentList->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= fCurrentList->count())
        return;
    // The row is taken out before the insert, so the target counts in the shortened list. Moving
    // row 1 of 3 down gives 2, which is then the end of the two rows left.
    fCurrentList->insertItem(to, fCurrentList->takeItem(row));
    fCurrentList->setCurrentRow(to);
}

void clToolBarCustomizer::UseDefaults()
{
    Show(fDefaults);
}

bool clToolBarCustomizer::Run()
{
    platform::ModalSession session(this);
    // OK, Cancel and closing the window all end in finished, so this one connection ends the
    // session with the dialog's result.
    connect(this, &QDialog::finished, this, [&session](int result) {
        if (session.IsRunning())
            session.Stop(result);
    });
    return session.Run() == QDialog::Accepted;
}
