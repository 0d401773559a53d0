#pragma once
#include <QDialog>
#include <QList>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ExportRequest;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QComboBox;
class QRadioButton;
class QToolButton;
class QWidget;
class TAlbum;
class TBurnDevices;
class TMainDialogs;
class TMpegCreater;
class TOptions;
class TTemplet;
class TTemplets;
class TExportRun;

// The export wizard: leads the user through six pages (introduction, the album's
// information, the export type, the output settings, the template and a summary), then
// makes the movie and, for a disc, finds the burners and burns it. The window exists
// for the whole run of the program; the template catalogue is built on the first
// arrival at the template page and kept.
// A file name made of an album name: the characters a file name cannot hold become "_".
QString FileNameOf(const QString& albumName);

class TfrmExport : public QDialog {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 600;
    static constexpr int HeaderHeight = 58;
    static constexpr int PanelHeight = 372;

    // The album and options dialogs are reached through dialogs; options is the
    // program's options store. Neither is owned.
    TfrmExport(TMainDialogs* dialogs, TOptions* options, QWidget* parent = nullptr);
    ~TfrmExport() override;

    // Header.
    QLabel* labTitle = nullptr;
    QLabel* labDescription = nullptr;

    // The eight panels; exactly one is visible.
    QWidget* palSetp0 = nullptr;
    QWidget* palSetp1 = nullptr;
    QWidget* palSetp2 = nullptr;
    QWidget* palSetp3Dvd = nullptr;
    QWidget* palSetp3Mpeg = nullptr;
    QWidget* palSetp4 = nullptr;
    QWidget* palSetp5 = nullptr;
    QWidget* palExport = nullptr;

    // Page 0.
    QLabel* labHomePage = nullptr;
    QPushButton* btnStep0Back = nullptr;
    QPushButton* btnStep0Next = nullptr;
    QPushButton* btnStep0Cancel = nullptr;
    // Page 1.
    QLineEdit* edtAlbumName = nullptr;
    QLineEdit* edtCreator = nullptr;
    QLineEdit* edtCreateDate = nullptr;
    QPlainTextEdit* edtDescription = nullptr;
    QPushButton* btnStep1Modify = nullptr;
    QPushButton* btnStep1Back = nullptr;
    QPushButton* btnStep1Next = nullptr;
    QPushButton* btnStep1Cancel = nullptr;
    // Page 2.
    QRadioButton* rdbDVD = nullptr;
    QRadioButton* rdbSVCD = nullptr;
    QRadioButton* rdbVCD = nullptr;
    QRadioButton* rdbMPEG = nullptr;
    QRadioButton* rdbMP4 = nullptr; // leads to the movie file page with an MP4 chosen
    QPushButton* btnStep2Back = nullptr;
    QPushButton* btnSetp2Next = nullptr;
    QPushButton* btnStep2Cancel = nullptr;
    // Page 3, disc.
    QRadioButton* rdbNTSC = nullptr;
    QRadioButton* rdbPAL = nullptr;
    QRadioButton* rdbDVD43 = nullptr;
    QRadioButton* rdbDVDWide = nullptr;
    QLabel* labDvdNote = nullptr;  // what a DVD needs
    QLabel* labCdNote = nullptr;   // in its place for a VCD or SVCD: what a CD needs
    QLabel* labVcdAspect = nullptr; // beside 16:9, which a Video CD cannot carry
    QPushButton* btnSetp3DvdOptions = nullptr;
    QPushButton* btnSetp3DVDBack = nullptr;
    QPushButton* btnStep3DVDNext = nullptr;
    QPushButton* btnStep3DVDCancel = nullptr;
    // Page 3, movie file.
    QRadioButton* rdbMpegDisk = nullptr;
    QRadioButton* rdbMpegDiskDVD = nullptr;
    QRadioButton* rdbMpegDiskSVCD = nullptr;
    QRadioButton* rdbMpegDiskVCD = nullptr;
    QRadioButton* rdbMpegFile = nullptr;
    QRadioButton* rdbMpegFile1 = nullptr;
    QRadioButton* rdbMpegFile2 = nullptr;
    QRadioButton* rdbMpegFile3 = nullptr; // the MP4 for today's screens
    QRadioButton* rdbMpegFile4 = nullptr; // the widescreen HD MP4, 1280x720
    QRadioButton* rdbMpegFile5 = nullptr; // the widescreen Full HD MP4, 1920x1080
    QLineEdit* edtMpegFile = nullptr;
    QToolButton* btnMpegFile = nullptr;
    QPushButton* btnMpegFileBack = nullptr;
    QPushButton* btnMpegFileNext = nullptr;
    QPushButton* btnMpegFileCancel = nullptr;
    // Page 4.
    QListWidget* lstTemplets = nullptr;
    QGroupBox* grpInformation = nullptr;
    QLineEdit* edtTempletName = nullptr;
    QLineEdit* edtTempletCreator = nullptr;
    QLineEdit* edtTempletDate = nullptr;
    QPlainTextEdit* edtTempletDescription = nullptr;
    QGroupBox* grpLoadTemplet = nullptr;
    QProgressBar* pgbLoadTemplet = nullptr;
    QPushButton* btnDownloadTemplets = nullptr;
    QPushButton* btnPreview = nullptr; // plays the album with the selected template
    QPushButton* btnStep4Back = nullptr;
    QPushButton* btnSetp4Next = nullptr;
    QPushButton* btnStep4Cancel = nullptr;
    // Page 5.
    QLabel* labSumAlbumName = nullptr;
    QLabel* labSumCreator = nullptr;
    QLabel* labSumPhotoCount = nullptr;
    QLabel* labSumExportType = nullptr;
    QLabel* labSumTempletName = nullptr;
    QLabel* labSumMusic = nullptr; // "Music: " and the album's music files or the template's
    QLabel* labSumWarning = nullptr;
    QPushButton* btnStep5Back = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnStep5Cancel = nullptr;
    // Export panel.
    QGroupBox* grpSchedule = nullptr;
    QLabel* labS = nullptr;
    QProgressBar* pgbS = nullptr;
    QLabel* LabM = nullptr;
    QProgressBar* pgbM = nullptr;
    QGroupBox* grpMpegInformation = nullptr;
    QLabel* labStatus = nullptr;
    QLabel* labOutInfTotal = nullptr;
    QLabel* labOutInfCurrent = nullptr;
    QLabel* ImgPreview = nullptr;
    QGroupBox* grpBurnInformation = nullptr;
    QLabel* labDeviceProbe = nullptr;
    QComboBox* cmbDevicesList = nullptr;
    QPushButton* btnSaveImage = nullptr; // "Save Disc Image...", with or without a writer
    QLabel* labNoWriter = nullptr;       // shown when no writer of the disc's kind was found
    QPushButton* btnKeepDvdFolder = nullptr; // "Keep DVD Folder...", for a DVD without a writer
    QPushButton* btnAbort = nullptr;
    QLabel* labNotes = nullptr; // the movie's notes, on the last page
    QPushButton* btnDone = nullptr;

    // Set by the main window before every showing.
    TAlbum* Album = nullptr;
    QString OutputFolder;
    QString TempletFolder;
    QString TempFolder;

    // Built on the first arrival at the template page; kept until the wizard goes.
    std::unique_ptr<TTemplets> Templets;
    bool DiscSettingsShown = false;
    std::uint8_t BurnKind = 0; // 0 Video CD, 1 Super Video CD, 2 DVD
    std::int32_t BurnDeviceIndex = 0;
    QString BurnFile;
    std::vector<std::int32_t> DeviceIndexMap;
    // The disc kind and movie of the last disc export, for its disc image.
    int ImageKind = -1;
    QString ImageMovie;
    // A disc's movie that is made but neither burned nor kept by the user yet: closing
    // the window asks first. Empty otherwise.
    QString UnkeptMovie;

    // The page titles and descriptions: pages 0 to 5 and the export panel.
    static const char* const PageTitles[7];
    static const char* const PageDescriptions[7];
    // The export panel's description once no work runs any more.
    static constexpr const char* FinishedDescription = "All work is done: you may close this window now.";
    static constexpr const char* StoppedDescription = "The export has stopped: you may close this window now.";
    static constexpr const char* ReadyToBurnDescription =
        "The movie is made: choose a burn device and click Burn.";
    // With no writer for the disc: the movie waits to be kept.
    static constexpr const char* NoWriterDescription =
        "The movie is made, but no writer was found: keep it before you close this window.";
    // The message when the template page offers no template.
    static constexpr const char* NoTempletText =
        "No template can be used, so the album can not be exported. Put template plug-ins into the "
        "template folder, or download more templets, and start the program again.";

    // Shows the wizard modally for Album.
    void Execute();

    void FormShow();
    void btnCancelClick();
    void btnStep0NextClick();
    void btnStep1BackClick();
    void btnStep1ModifyClick();
    void btnStep1NextClick();
    void btnStep2BackClick();
    void btnSetp2NextClick();
    void btnSetp3DVDBackClick();
    void btnSetp3DvdOptionsClick();
    void btnStep3DVDNextClick();
    void btnMpegFileBackClick();
    void btnMpegFileNextClick();
    void rdbMpegDiskClick();
    void rdbMpegFileClick();
    void btnMpegFileClick();
    void btnDownloadTempletsClick();
    void btnStep4BackClick();
    void btnPreviewClick();
    void lstTempletsImageSelect();
    void btnSetp4NextClick();
    void btnStep5BackClick();
    void btnExportClick();
    void btnDoneClick();
    void btnSaveImageClick();
    void btnKeepDvdFolderClick();
    // The file field follows the movie file choice: ".mp4" for the MP4s, ".mpg" otherwise.
    void MatchFileToChoice();

    void LoadTemplets();
    // The disc page fits the chosen disc: what it needs, and 16:9 only where the disc can
    // carry it.
    void MatchDiscPage();
    // Whether the movie file can be written where the file field says; asks before an
    // existing file is replaced. Tells the user why not.
    bool MovieFileAccepted();
    void ShowSummary();
    void RunExport();
    void RunBurn();

    // The visible panel.
    QWidget* CurrentPanel() const;
    // The file chosen by "Change File" as the field takes it: ".mpg" is appended unless
    // the name already ends in ".mpg" in any case.
    static QString MpegFileName(const QString& chosen);
    // The same for the MP4, with ".mp4".
    static QString Mp4FileName(const QString& chosen);
    // Where "Change File" asks; tests put their answer here instead of a file dialog.
    std::function<QString(const QString& folder, const QString& proposed)> AskMpegFile;
    // Where "Save Disc Image..." asks; tests put their answer here instead of a file dialog.
    std::function<QString(const QString& folder, const QString& proposed)> AskImageFile;
    // Where "Keep DVD Folder..." asks for the new folder's name; the same for tests.
    std::function<QString(const QString& folder, const QString& proposed)> AskDvdFolder;
    // Whether the window may close now: yes unless a made movie is not kept, when the
    // user is asked.
    bool MayLeaveMovie();
    // One of the MP4s is chosen on the movie file page.
    bool Mp4Chosen() const;
    // A movie file is chosen on the type page: an MPEG or an MP4.
    bool FileChosen() const;
    // The TV standard of the widescreen MP4s, which have no TV page: 25 frames a second
    // (MclTvPal) where the locale's country broadcasts at 25, else 29.97 (MclTvNtsc).
    static int HdTvStandardFor(const QLocale& locale);
    // The template whose thumbnail is selected on the template page, or null.
    TTemplet* SelectedTemplet() const;
    // The summary's export type line for the current choices.
    QString ExportTypeText() const;
    // Whether a movie is being made or a disc burned right now.
    bool Busy() const;
    // The seed of the random choices of the last movie made.
    std::uint32_t LastMovieSeed() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    friend class TExportRun;
    friend ExportRequest WizardExportRequest(const TfrmExport&);
    QWidget* MakePanel(const char* name);
    void BuildPage0();
    void BuildPage1();
    void BuildPage2();
    void BuildPage3Disc();
    void BuildPage3File();
    void BuildPage4();
    void BuildPage5();
    void BuildExportPanel();
    void ShowPage(QWidget* panel, int textIndex);
    void FillAlbumFields();
    void ShowTemplet(int index);
    void FillTempletList();
    void OpenHomePage();
    void CopyFoldersFromOptions();

    TMainDialogs* dialogs_;
    TOptions* options_;
    std::unique_ptr<TExportRun> run_;
    // What btnDone does now: 0 nothing, 1 close, 2 burn.
    int doneAction_ = 0;
    bool loading_ = false; // the catalogue search runs
    bool refusedShown_ = false; // the refused template plug-ins were shown once
    bool mp4Route_ = false;     // the movie file page was last reached by the MP4 choice
};
