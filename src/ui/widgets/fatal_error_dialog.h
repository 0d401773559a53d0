#pragma once

// Routes fatal error reports to the confirmation dialog: the report text, the Close
// button and the error icon. The previous handler comes back with RemoveFatalErrorDialog.
void InstallFatalErrorDialog();
void RemoveFatalErrorDialog();
