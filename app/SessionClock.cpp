// The session's play clock and the best times it is compared with.
#include "app/GameSession.h"

#include "app/AutoSave.h"
#include "app/FormMain.h"
#include "app/HintBar.h"
#include "engine/PuzzleList.h"
#include "toolkit/Errors.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "windows/FormThumbnail.h"

#include <QApplication>

#include <exception>

void TGameSession::UpdatePlayClock()
{
    QWidget* active = QApplication::activeWindow();
    // The hint window counts as the game, so looking at it does not stop the clock. With another
    // program in front, activeWindow() is null and the clock stops.
    const bool windowActive = form_.isVisible() && !form_.isMinimized()
        && (active == &form_ || (active && FormThumbnail && active == FormThumbnail));
    // FBoard is tested before Enabled() is asked of it, as there may be no board yet.
    const bool run = windowActive && form_.NotebookGame->PageIndex() == 1 && PuzzleList->FBoard
        && PuzzleList->FBoard->Enabled() && PuzzleList->Count() > 0;
    playClock_.SetRunning(run);
}

void TGameSession::ShowPlayTime()
{
    // Whole seconds, rounded down: 61999 ms shows as "1:01".
    const QString text = FormatPlayTime(static_cast<int>(playClock_.ElapsedMs() / 1000));
    if (form_.PanelClock->Caption() != text)
        form_.PanelClock->SetCaption(text);
}

void TGameSession::FinishTimedGame()
{
    if (autoSave_)
        autoSave_->Remove();
    const int seconds = static_cast<int>(playClock_.ElapsedMs() / 1000);
    ShowPlayTime();
    QString text = QStringLiteral("Картинка собрана за %1").arg(FormatPlayTime(seconds));
    if (gameTimed_) {
        TRecords::TOutcome outcome;
        // Asked before Offer, because a throw leaves outcome unassigned, and by then the table in
        // memory may already hold the new time.
        outcome.Best = records_->Best(gameKind_);
        try {
            outcome = records_->Offer(gameKind_, seconds);
        } catch (const std::exception&) {
            // Kept for this session all the same.
            ShowException(std::make_exception_ptr(Exception(
                QStringLiteral("Рекорд не удалось сохранить.\n%1.").arg(ExceptionMessage(std::current_exception())))));
            // The same strict test as in Offer: against a best of 90, a time of 89 is a record and
            // another 90 is not.
            outcome.Record = !outcome.Best || seconds < *outcome.Best;
        }
        if (outcome.Record)
            text += QStringLiteral(" — это рекорд!");
        else if (outcome.Best)
            text += QStringLiteral(". Рекорд: %1").arg(FormatPlayTime(*outcome.Best));
    } else if (const std::optional<int> best = records_->Best(gameKind_)) {
        // A game that is not timed is only told the best time; its own is never offered.
        text += QStringLiteral(". Рекорд: %1").arg(FormatPlayTime(*best));
    }
    // Cleared so that a second call for the same game cannot offer its time again.
    gameTimed_ = false;
    // Stays in the hint bar until the player starts something new.
    form_.HintBar().Say(text);
}
