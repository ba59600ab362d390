// Handlers that the event table already routes to but that are still to be written. Each stays
// empty until its command lands; move a handler out of this file when you fill it in.
#include "ui/main_window.h"

namespace zhidu {

// The hit list.
void MainWindow::ShowAnswer() {}
void MainWindow::DeleteEntry() {}

// The popup menu of the hit list.
void MainWindow::ModifyEntry() {}
void MainWindow::RecordError() {}
void MainWindow::RecordUsage() {}
void MainWindow::DeleteAllEntries() {}
void MainWindow::DeleteDuplicates() {}

void MainWindow::SaveMainBank() {}

// New entries: the entry button and the two entry boxes.
void MainWindow::EnterNewEntry() {}
void MainWindow::PasteIntoQuestionBox() {}
void MainWindow::PasteIntoAnswerBox() {}
void MainWindow::EmptyQuestionBox() {}
void MainWindow::EmptyAnswerBox() {}

// The count label.
void MainWindow::ImportPrompt() {}

// The duplicate statistics button and the letter-list button.
void MainWindow::DuplicateStatisticsCommand() {}
void MainWindow::BatchReviewStep() {}

} // namespace zhidu
