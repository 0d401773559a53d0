/*
 * Routes fatal reports to the confirmation dialog with the Close button and error icon, and puts
 * the earlier handler back on removal.
 */
#include "ui/widgets/fatal_error_dialog.h"
#include "app/fatal_error.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"

namespace {
FatalErrorHandler previousHandler;
bool installed = false;
} // namespace

void InstallFatalErrorDialog() {
    FatalErrorHandler previous =
        SetFatalErrorHandler([](const QString& text) { ShowEnquire(text, 1, EnquireIconError); });
    // A repeated install keeps the first saved handler instead of saving the dialog's own handler
    // as the one to restore.
    if (!installed)
        previousHandler = std::move(previous);
    installed = true;
}

void RemoveFatalErrorDialog() {
    if (!installed)
        return;
    SetFatalErrorHandler(std::move(previousHandler));
    previousHandler = nullptr;
    installed = false;
}
