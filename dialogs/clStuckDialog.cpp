/*
 * Turns a click on one of four buttons into an answer that the caller reads from choice after Run.
 * Run loads the resource and waits in DoModal, while a button's selector reaches PerformAction,
 * which looks it up in a table and closes the sheet through CloseWithResult. OnInit settles
 * whether Shuffle is offered and which note is shown.
 */
#include "dialogs/clStuckDialog.h"

#include "library/ui/clWindow.h"
#include "shell/clSettings.h"

clStuckDialog* KWBStuckDialog::stuckdialog() const
{
    return dynamic_cast<clStuckDialog*>(dialog());
}

bool KWBStuckDialog::PerformAction(const QString& selector, QObject* sender)
{
    static const std::pair<const char*, clGameChoices::Choice> answers[] = {
        { "Undo:", clGameChoices::kUndo },
        { "Restart:", clGameChoices::kRestart },
        { "Shuffle:", clGameChoices::kShuffle },
        { "Resign:", clGameChoices::kResign },
    };
    for (const auto& [name, answer] : answers) {
        if (selector != QLatin1String(name))
            continue;
        // The sheet shares ownership of this controller; the extra reference keeps it alive until
        // the handler returns, whatever closing releases.
        const auto self = shared_from_this();
        platform::HandlerScope scope(window());
        if (clStuckDialog* sheet = stuckdialog())
            sheet->CloseWithResult(answer);
        return true;
    }
    return KWBDialog::PerformAction(selector, sender);
}

clStuckDialog::~clStuckDialog() = default;

bool clStuckDialog::Run(clWindow* parent)
{
    return Run(parent ? parent->GetWindow() : nullptr);
}

bool clStuckDialog::Run(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    if (!window)
        return false;
    fController = std::make_shared<KWBStuckDialog>();
    if (!Load(fController, "StuckDialog", window))
        return false;
    // Closed by no button (the program ending under it): the game stays as it is, to be kept.
    choice = clGameChoices::kHandled;
    DoModal();
    return true;
}

void clStuckDialog::OnInit()
{
    fNote.Initialize(fController->note());
    fShuffle.Initialize(fController->shuffle());
    const char* text = note;
    // The game's own ban is tested before climb mode, so its wording wins when both apply. A note
    // set by the game replaces the wording only: the button is disabled all the same.
    if (!shufflePermitted) {
        fShuffle.Disable();
        if (!text)
            text = notFromHere ? "Note: Shuffling is not permitted from this position."
                               : "Note: Shuffling is not permitted in this game.";
    } else if (gSettings.climbMode) {
        fShuffle.Disable();
        if (!text)
            text = "Please note: Shuffling is not permitted in climb mode.";
    }
    // The resource's own line stays above the note.
    if (text && *text) {
        fNote.SetText(fNote.GetText() + QStringLiteral("\n") + QString::fromUtf8(text));
    }
    clSheet::OnInit();
}

void clStuckDialog::CloseWithResult(clGameChoices::Choice answer)
{
    // Stored before closing, so that the answer is in place when Run returns.
    choice = answer;
    Close();
}
