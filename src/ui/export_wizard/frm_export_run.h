#pragma once
// The export wizard's working part: has the movie made by an export job on its own
// thread, then finds the burners and burns the disc (or saves its image or folder) on a
// thread of its own. The window meanwhile runs its event loop: it paints, takes the
// Abort button and shows the reports as they are handed over.
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QtButtonPort;
class QtPictureSurfacePort;
class TBurnDevices;
class TExportJob;
struct ExportRequest;
class TfrmExport;
struct MovieChoice;
class ILabelPort;
class IProgressBarPort;

enum class OutputType;

// The output the wizard's choices name: the one place where its buttons become a type.
OutputType WizardOutputType(const TfrmExport& form);

// The movie creator's settings for the wizard's choices.
struct MovieSettings {
    int preset;
    int tvStandard;
    int aspectRatio;
    bool computerSize;
};
MovieSettings ExportMovieSettings(const TfrmExport& form);
// The disc kind of the choice: 0 Video CD, 1 Super Video CD, 2 DVD; -1 for a file.
int ExportDiscKind(const TfrmExport& form);

// The export the wizard's choices ask for: album, template, output, seed and movie file.
ExportRequest WizardExportRequest(const TfrmExport& form);

// The movie the wizard's choices so far make (format, TV standard, shape).
MovieChoice WizardMovieChoice(const TfrmExport& form);

class TExportRun {
public:
    explicit TExportRun(TfrmExport& form);
    ~TExportRun();
    TExportRun(const TExportRun&) = delete;
    TExportRun& operator=(const TExportRun&) = delete;

    void RunExport();
    void RunBurn();
    // "Save Disc Image...": the disc's image written to files the user chooses.
    void SaveImage();
    // "Keep DVD Folder...": the DVD's video folder authored into a new folder the user names.
    void KeepDvdFolder();
    bool Making() const { return job_ != nullptr; }
    // The notes of the last movie made (music replaced, photos shown as a placeholder).
    const QStringList& LastNotes() const { return lastNotes_; }
    // The seed of the random choices of the last movie made (or being made).
    std::uint32_t LastSeed() const { return lastSeed_; }
    // Whether the burners are being found or a disc burned.
    bool Burning() const { return burning_; }
    // The movie creator's own question; on Yes the conversion stops (also when it has not
    // begun yet). toClose: the question came from closing the window, which then closes
    // after the failure is reported.
    void AskAbort(bool toClose = false);


private:
    void Probe(int kind, const QString& outputFile);
    // Runs a burner's procedure on a thread of its own while the window runs its event
    // loop: the burner reports to the status line and the bars (the total bar too when
    // withTotal) through queued ports. Answers what the procedure answered; *failure (when
    // given) gets the burner's last error.
    bool OnBurnerThread(const std::function<bool(TBurnDevices&)>& work, bool withTotal, QString* failure = nullptr);
    void SetDone(const QString& caption, int action);
    // The made movie is burned or kept: the window closes without asking.
    void MovieKept();
    // The header's line once the work has ended: finished, or stopped by a failure.
    void Finished(bool stopped);

    TfrmExport& f_;
    std::unique_ptr<QtButtonPort> abort_;
    // The notes of the movie on the last page.
    void ShowNotes();

    TExportJob* job_ = nullptr;
    QStringList lastNotes_;
    bool burning_ = false;
    std::uint32_t lastSeed_ = 0;
    bool closeWhenStopped_ = false;
};
