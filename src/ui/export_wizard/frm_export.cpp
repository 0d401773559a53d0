/*
 * Runs the album export as a wizard inside one modal dialog: a fixed header and eight panels, of
 * which ShowPage keeps just one shown while it sets the header texts from PageTitles and
 * PageDescriptions by index. The pages go from notes, album details and export type to either the
 * disc settings or the movie-file settings, then to templates, a summary and the export panel, and
 * each Back button returns one step. The choices live in the radio buttons and fields, which
 * FormShow resets on every Execute and which the run object built over this form reads. Making and
 * burning are handed to that TExportRun, and closing waits on it.
 */
#include "ui/export_wizard/frm_export.h"
#include "export/output_format.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "model/album.h"
#include "model/date_time.h"
#include "movie/movie_estimate.h"
#include "platform/mcl/mcl_encoder.h"
#include "platform/ui_ports.h"
#include "templet/templet.h"
#include "templet/templets.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/main_window/main_dialogs.h"
#include "ui/ports/qt_progress_bar_port.h"
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <iterator>

// Indexed by ShowPage's second argument: 0 to 5 are the wizard pages, both third-page panels share
// 3, and 6 belongs to the export panel.
const char* const TfrmExport::PageTitles[7] = {
    "Before begin...",
    "Export the album.",
    "Select export type.",
    "Output Setting...",
    "Easy to beautify your album.",
    "Begin to export your album...",
    "Exporting your album...",
};

// Same indexes as PageTitles.
const char* const TfrmExport::PageDescriptions[7] = {
    "Something you must know for export your album.",
    "Share your photos with your fimaly or friend.",
    "You can export your album as DVD SVCS VCD and Mpeg File.",
    "Detailed setting for output type that you selected.",
    "Use templet to export your album as unique and beauteous movie.",
    "Click Export button to begin exprot your album.",
    "IMPORTANT: Do Not close this window during progress.",
};

namespace {
// An invalid date shows as an empty field.
QString ShortDate(TDateTime value) {
    const QDateTime when = FromDateTimeValue(value);
    return when.isValid() ? QLocale().toString(when.date(), QLocale::ShortFormat) : QString();
}
} // namespace

// Slashes and NUL characters become underscores, so the album name stays a single name within a
// path: "Trip 1/2" gives "Trip 1_2". An empty name gives "Album".
QString FileNameOf(const QString& albumName) {
    QString name = albumName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    return name.isEmpty() ? QStringLiteral("Album") : name;
}

TfrmExport::TfrmExport(TMainDialogs* dialogs, TOptions* options, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), options_(options) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export an Album"));
    setModal(true);
    setFixedSize(WindowWidth, HeaderHeight + PanelHeight);

    QWidget* header = MakeDialogHeader(this, WindowWidth, QString::fromLatin1(PageTitles[0]),
                                       QString::fromLatin1(PageDescriptions[0]));
    // The first two direct QLabel children of MakeDialogHeader's widget are taken as the title and
    // description lines, in that order.
    const QList<QLabel*> lines = header->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    labTitle = lines.value(0);
    labDescription = lines.value(1);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labDescription->setObjectName(QStringLiteral("labDescription"));
    // The texts change with the page: give the lines the header's whole width.
    labTitle->resize(WindowWidth - labTitle->x() - 10, labTitle->sizeHint().height());
    labDescription->resize(WindowWidth - labDescription->x() - 10, labDescription->sizeHint().height());

    // Every panel must exist before ShowPage, which hides all the others.
    BuildPage0();
    BuildPage1();
    BuildPage2();
    BuildPage3Disc();
    BuildPage3File();
    BuildPage4();
    BuildPage5();
    BuildExportPanel();
    run_ = std::make_unique<TExportRun>(*this);
    ShowPage(palSetp0, 0);
}

TfrmExport::~TfrmExport() = default;

// FormShow resets every choice, so each run of the wizard starts on the first page with the
// default choices rather than the last run's.
void TfrmExport::Execute() {
    FormShow();
    CentreOnDesktop(this);
    exec();
}

// Tests isHidden rather than isVisible, so the answer holds while the dialog itself is not on
// screen.
QWidget* TfrmExport::CurrentPanel() const {
    for (QWidget* panel :
         {palSetp0, palSetp1, palSetp2, palSetp3Dvd, palSetp3Mpeg, palSetp4, palSetp5, palExport})
        if (!panel->isHidden())
            return panel;
    return nullptr;
}

// Hiding all the others first leaves exactly this one panel shown.
void TfrmExport::ShowPage(QWidget* panel, int textIndex) {
    labTitle->setText(QString::fromLatin1(PageTitles[textIndex]));
    labDescription->setText(QString::fromLatin1(PageDescriptions[textIndex]));
    for (QWidget* other :
         {palSetp0, palSetp1, palSetp2, palSetp3Dvd, palSetp3Mpeg, palSetp4, palSetp5, palExport})
        if (other != panel)
            other->hide();
    panel->show();
}

void TfrmExport::FillAlbumFields() {
    // Without an album, the fields keep their texts.
    if (!Album)
        return;
    edtAlbumName->setText(Album->Name);
    edtCreator->setText(Album->Creator);
    edtCreateDate->setText(ShortDate(Album->Date));
    edtDescription->setPlainText(Album->Description);
}

void TfrmExport::FormShow() {
    ShowPage(palSetp0, 0);
    FillAlbumFields();
    rdbDVD->setChecked(true);
    rdbNTSC->setChecked(true);
    rdbDVD43->setChecked(true);
    rdbMpegDisk->setChecked(true);
    rdbMpegDiskDVD->setChecked(true);
    rdbMpegFile2->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly to set the enabled
    // states that the checked MPEG-for-disc choice needs.
    rdbMpegDiskClick();
    mp4Route_ = false;
    labOutInfTotal->clear();
    labOutInfCurrent->clear();
    labStatus->clear();
    grpMpegInformation->show();
    grpBurnInformation->hide();
    btnSaveImage->setEnabled(false);
    ImageKind = -1;
    ImageMovie.clear();
    UnkeptMovie.clear();
}

void TfrmExport::CopyFoldersFromOptions() {
    if (!options_)
        return;
    TempletFolder = options_->TempletPath;
    OutputFolder = options_->OutputPath;
    TempFolder = options_->TempPath;
}

// ---------------------------------------------------------------------------------------
// Page flow

void TfrmExport::btnCancelClick() {
    // close goes through closeEvent, so a running conversion or burn is handled there first.
    close();
}

void TfrmExport::btnStep0NextClick() {
    ShowPage(palSetp1, 1);
}

void TfrmExport::btnStep1BackClick() {
    ShowPage(palSetp0, 0);
}

void TfrmExport::btnStep1ModifyClick() {
    if (!Album || !dialogs_)
        return;
    const std::optional<TAlbumFields> fields = dialogs_->EditAlbum(Album);
    // An empty answer means the album editor was cancelled, and nothing changes.
    if (!fields)
        return;
    // One redraw of the album in the main window for the changes.
    Album->NotifyEnabled = false;
    Album->SetName(fields->name);
    FillAlbumFields();
    Album->SetCreator(fields->creator);
    FillAlbumFields();
    Album->SetDescription(fields->description);
    FillAlbumFields();
    Album->SetClass(fields->iconIndex);
    Album->SetMusicFiles(fields->music);
    Album->NotifyEnabled = true;
    Album->NotifyRefresh();
}

void TfrmExport::btnStep1NextClick() {
    ShowPage(palSetp2, 2);
}

void TfrmExport::btnStep2BackClick() {
    ShowPage(palSetp1, 1);
}

void TfrmExport::btnSetp2NextClick() {
    if (FileChosen()) {
        // Each way in starts on its own kind of file: an MP4 size for the MP4 choice, the
        // MPEG files' first choices for the other.
        const bool mp4Size =
            rdbMpegFile3->isChecked() || rdbMpegFile4->isChecked() || rdbMpegFile5->isChecked();
        // Example: choosing MP4 while choice 2 is checked switches to the file sub-choices with
        // choice 3 (1024x768). Going back and choosing MPEG then finds mp4Route_ set together with
        // an MP4 size, and returns to the MPEG-for-disc choice with file choice 2. A size the user
        // has already picked is kept.
        if (rdbMP4->isChecked()) {
            rdbMpegFile->setChecked(true);
            rdbMpegFileClick();
            if (!mp4Size)
                rdbMpegFile3->setChecked(true);
        } else if (mp4Route_ && Mp4Chosen()) {
            rdbMpegDisk->setChecked(true);
            rdbMpegDiskClick();
            rdbMpegFile2->setChecked(true);
        }
        // Records whether this visit came by the MP4 choice, for the next visit to compare
        // against.
        mp4Route_ = rdbMP4->isChecked();
        // Each visit replaces the file name with the album's name in OutputFolder, dropping
        // earlier edits; MatchFileToChoice then gives it .mp4 when an MP4 size is set.
        edtMpegFile->setText(
            JoinPath(OutputFolder, FileNameOf(Album ? Album->Name : QString()) + QStringLiteral(".mpg")));
        MatchFileToChoice();
        ShowPage(palSetp3Mpeg, 3);
    } else {
        MatchDiscPage();
        ShowPage(palSetp3Dvd, 3);
    }
}

void TfrmExport::MatchDiscPage() {
    const bool dvd = rdbDVD->isChecked();
    labDvdNote->setVisible(dvd);
    labCdNote->setVisible(!dvd);
    // A Video CD's picture is 4:3 by its standard; the other discs carry 16:9.
    const bool vcd = rdbVCD->isChecked();
    const bool wide = FormatOf(WizardOutputType(*this)).allowsWide;
    // FormatOf on the wizard's output type says whether 16:9 is allowed. 4:3 is checked before
    // 16:9 is disabled, so no disabled choice stays checked.
    if (!wide)
        rdbDVD43->setChecked(true);
    rdbDVDWide->setEnabled(wide);
    labVcdAspect->setVisible(vcd);
}

void TfrmExport::btnSetp3DVDBackClick() {
    ShowPage(palSetp2, 2);
}

void TfrmExport::btnSetp3DvdOptionsClick() {
    if (dialogs_ && options_)
        dialogs_->EditOptions(*options_);
    // Read back after the options dialog, so folders changed there apply to the pages that follow.
    CopyFoldersFromOptions();
}

void TfrmExport::btnStep3DVDNextClick() {
    // Step 4's Back button returns to the third page this flag names.
    DiscSettingsShown = true;
    ShowPage(palSetp4, 4);
    // Paints the new page now, before LoadTemplets runs in this same call.
    repaint();
    LoadTemplets();
}

void TfrmExport::btnMpegFileBackClick() {
    ShowPage(palSetp2, 2);
}

// Checks in order for a file name part, for a path that is not a folder, for an existing folder,
// and for a folder that takes a new file, tested by creating a temporary one there. For example,
// "/out/" fails at the first check. Any failure is reported and answers false.
bool TfrmExport::MovieFileAccepted() {
    const QString file = edtMpegFile->text();
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    QString problem;
    if (info.fileName().isEmpty())
        problem = QStringLiteral("%1 names no file.").arg(file);
    else if (info.isDir())
        problem = QStringLiteral("%1 is a folder.").arg(file);
    else if (!folder.isDir())
        problem = QStringLiteral("the folder %1 does not exist.").arg(folder.filePath());
    else {
        // The X's are replaced to give a unique name, and QTemporaryFile removes the probe when it
        // goes out of scope.
        QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/.pictavo-XXXXXX"));
        if (!probe.open())
            problem = QStringLiteral("the folder %1 takes no new files: %2")
                          .arg(folder.absoluteFilePath(), probe.errorString());
    }
    if (!problem.isEmpty()) {
        ShowEnquire(QStringLiteral("Can not export album to file: ") + file + QStringLiteral("\r\n") + problem, 1,
                    EnquireIconError);
        return false;
    }
    // An existing file is replaced only on Yes; the question defaults to No.
    if (info.exists())
        return ShowEnquire(QStringLiteral("The file %1 already exists. Do you want to replace it?").arg(file), 2,
                           EnquireIconQuestion, AnswerNo) == AnswerYes;
    return true;
}

void TfrmExport::btnMpegFileNextClick() {
    if (!MovieFileAccepted())
        return; // the user chooses another file, or goes back
    DiscSettingsShown = false;
    ShowPage(palSetp4, 4);
    repaint();
    LoadTemplets();
}

// Only the enabled states change; the checked sub-choice stays as it was.
void TfrmExport::rdbMpegDiskClick() {
    for (QRadioButton* b : {rdbMpegDiskDVD, rdbMpegDiskSVCD, rdbMpegDiskVCD})
        b->setEnabled(true);
    for (QRadioButton* b : {rdbMpegFile1, rdbMpegFile2, rdbMpegFile3, rdbMpegFile4, rdbMpegFile5})
        b->setEnabled(false);
}

void TfrmExport::rdbMpegFileClick() {
    for (QRadioButton* b : {rdbMpegDiskDVD, rdbMpegDiskSVCD, rdbMpegDiskVCD})
        b->setEnabled(false);
    for (QRadioButton* b : {rdbMpegFile1, rdbMpegFile2, rdbMpegFile3, rdbMpegFile4, rdbMpegFile5})
        b->setEnabled(true);
}

// MPEG or MP4 means a movie file; otherwise one of the discs was chosen.
bool TfrmExport::FileChosen() const {
    return rdbMPEG->isChecked() || rdbMP4->isChecked();
}

// Choices 3 to 5 are the MP4 sizes, as ExportTypeText names them.
bool TfrmExport::Mp4Chosen() const {
    return FileChosen() && rdbMpegFile->isChecked() &&
           (rdbMpegFile3->isChecked() || rdbMpegFile4->isChecked() || rdbMpegFile5->isChecked());
}

int TfrmExport::HdTvStandardFor(const QLocale& locale) {
    // Where television runs at 30 (29.97) frames a second: most of the Americas, Japan,
    // Korea, Taiwan, the Philippines and Myanmar. A locale without a country also gets
    // 29.97; every other country broadcasts at 25.
    using T = QLocale::Territory;
    static const T thirty[] = {
        T::AnyTerritory, T::UnitedStates, T::Canada, T::Mexico, T::Guatemala, T::Belize, T::Honduras,
        T::ElSalvador, T::Nicaragua, T::CostaRica, T::Panama, T::Cuba, T::DominicanRepublic, T::Haiti,
        T::Jamaica, T::PuertoRico, T::Bahamas, T::Barbados, T::TrinidadAndTobago, T::Colombia,
        T::Venezuela, T::Ecuador, T::Peru, T::Bolivia, T::Chile, T::Brazil, T::Suriname, T::Japan,
        T::SouthKorea, T::Taiwan, T::Philippines, T::Myanmar, T::Guam, T::AmericanSamoa,
        T::UnitedStatesVirginIslands, T::UnitedStatesOutlyingIslands};
    const T country = locale.territory();
    // The C locale gets NTSC as well as the listed territories.
    if (locale.language() == QLocale::C ||
        std::find(std::begin(thirty), std::end(thirty), country) != std::end(thirty))
        return MclTvNtsc;
    return MclTvPal;
}

// Example: with an MP4 size, "a.mpg" becomes "a.mp4" and "a.avi" becomes "a.avi.mp4"; without one,
// "a.mp4" becomes "a.mpg" and other suffixes are left alone. The suffix test ignores case, so
// "A.MPG" is chopped too.
void TfrmExport::MatchFileToChoice() {
    QString file = edtMpegFile->text();
    if (file.isEmpty())
        return;
    const bool mp4 = rdbMpegFile->isChecked() &&
                     (rdbMpegFile3->isChecked() || rdbMpegFile4->isChecked() || rdbMpegFile5->isChecked());
    const QString suffix = QFileInfo(file).suffix().toUpper();
    if (mp4 && suffix != QLatin1String("MP4")) {
        if (suffix == QLatin1String("MPG"))
            file.chop(4);
        edtMpegFile->setText(file + QStringLiteral(".mp4"));
    } else if (!mp4 && suffix == QLatin1String("MP4")) {
        file.chop(4);
        edtMpegFile->setText(file + QStringLiteral(".mpg"));
    }
}

// "movie" becomes "movie.mp4", and "movie.MP4" stays as it is.
QString TfrmExport::Mp4FileName(const QString& chosen) {
    if (QFileInfo(chosen).suffix().toUpper() == QLatin1String("MP4"))
        return chosen;
    return chosen + QStringLiteral(".mp4");
}

QString TfrmExport::MpegFileName(const QString& chosen) {
    // Only the file's own name counts: a dot in a folder name is no extension.
    if (QFileInfo(chosen).suffix().toUpper() == QLatin1String("MPG"))
        return chosen;
    return chosen + QStringLiteral(".mpg");
}

// When AskMpegFile is set, it replaces the Qt save dialog and gets the folder and the proposed
// name separately. The returned name then gets the suffix of the current choice.
void TfrmExport::btnMpegFileClick() {
    const bool mp4 = Mp4Chosen();
    const QString proposed =
        FileNameOf(Album ? Album->Name : QString()) + (mp4 ? QStringLiteral(".mp4") : QStringLiteral(".mpg"));
    const QString chosen =
        AskMpegFile
            ? AskMpegFile(OutputFolder, proposed)
            : QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), JoinPath(OutputFolder, proposed),
                                           mp4 ? QStringLiteral("MP4 Files (*.mp4)")
                                               : QStringLiteral("Mpeg Files (*.mpg *.MPG);;All Files (*)"),
                                           nullptr, QFileDialog::DontConfirmOverwrite);
    // Replacing a file is asked when the page is left, whichever way the name came.
    if (!chosen.isEmpty())
        edtMpegFile->setText(mp4 ? Mp4FileName(chosen) : MpegFileName(chosen));
}

void TfrmExport::OpenHomePage() {
    // Passed to OpenWithShell, and also called here when that returns false, so the user still
    // gets the address.
    const auto fallback = [] {
        ShowEnquire(QStringLiteral("No program was found to show the web page. Open this address in a web "
                                   "browser:\r\n") +
                        HomePageAddress,
                    1, EnquireIconInformation);
    };
    if (!OpenWithShell(HomePageAddress, fallback))
        fallback();
}

void TfrmExport::btnDownloadTempletsClick() {
    OpenHomePage();
}

void TfrmExport::btnStep4BackClick() {
    if (DiscSettingsShown)
        ShowPage(palSetp3Dvd, 3);
    else
        ShowPage(palSetp3Mpeg, 3);
}

void TfrmExport::btnSetp4NextClick() {
    // Fills the summary before the page is shown.
    ShowSummary();
    ShowPage(palSetp5, 5);
}

void TfrmExport::btnStep5BackClick() {
    ShowPage(palSetp4, 4);
}

void TfrmExport::btnExportClick() {
    ShowPage(palExport, 6);
    // Paints the export panel before RunExport starts in this same call.
    repaint();
    RunExport();
}

void TfrmExport::btnSaveImageClick() {
    run_->SaveImage();
}

void TfrmExport::btnKeepDvdFolderClick() {
    run_->KeepDvdFolder();
}

// The question defaults to No, so only an explicit Yes leaves an unkept movie behind.
bool TfrmExport::MayLeaveMovie() {
    if (UnkeptMovie.isEmpty())
        return true;
    return ShowEnquire(
               QStringLiteral("The movie is made but not kept: it is only in %1, where the next export "
                              "replaces it. Close the window anyway?")
                   .arg(QDir::toNativeSeparators(UnkeptMovie)),
               2, EnquireIconQuestion, AnswerNo) == AnswerYes;
}

void TfrmExport::btnDoneClick() {
    // A doneAction_ of 1 closes and 2 starts a burn; any other value does nothing.
    if (doneAction_ == 1) {
        if (MayLeaveMovie())
            accept();
    } else if (doneAction_ == 2) {
        RunBurn();
    }
}

// ---------------------------------------------------------------------------------------
// Templates (the catalogue and its list: frm_export_templets.cpp)

void TfrmExport::ShowTemplet(int index) {
    // Without a catalogue, or without a template at the index, all four fields are emptied.
    const TTemplet* templet = Templets ? Templets->Items(index) : nullptr;
    edtTempletName->setText(templet ? templet->Name : QString());
    edtTempletCreator->setText(templet ? templet->Creator : QString());
    edtTempletDate->setText(templet ? ShortDate(templet->ReleaseDate) : QString());
    edtTempletDescription->setPlainText(templet ? templet->Description : QString());
}

// ---------------------------------------------------------------------------------------
// Summary

QString TfrmExport::ExportTypeText() const {
    const QString tv = rdbNTSC->isChecked() ? QStringLiteral(", NTSC") : QStringLiteral(", PAL");
    const QString aspect = rdbDVD43->isChecked() ? QStringLiteral(", 4:3") : QStringLiteral(", 16:9");
    if (rdbDVD->isChecked())
        return QStringLiteral("DVD disk with AC3-compatible audio") + tv + aspect;
    if (rdbSVCD->isChecked())
        return QStringLiteral("Super Video CD") + tv + aspect;
    if (rdbVCD->isChecked())
        return QStringLiteral("Video CD") + tv + aspect;
    const QString file = QStringLiteral(" (") + edtMpegFile->text() + QLatin1Char(')');
    if (rdbMpegDisk->isChecked()) {
        if (rdbMpegDiskSVCD->isChecked())
            return QStringLiteral("Mpeg file for Super Video CD.") + file;
        if (rdbMpegDiskVCD->isChecked())
            return QStringLiteral("Mpeg file for VCD burner.") + file;
        return QStringLiteral("Mpeg file for DVD burner.") + file;
    }
    if (rdbMpegFile1->isChecked())
        return QStringLiteral("Mpeg-1 File with 800x600.") + file;
    if (rdbMpegFile3->isChecked())
        return QStringLiteral("MP4 (H.264) File with 1024x768.") + file;
    if (rdbMpegFile4->isChecked())
        return QStringLiteral("MP4 (H.264) File with 1280x720.") + file;
    if (rdbMpegFile5->isChecked())
        return QStringLiteral("MP4 (H.264) File with 1920x1080.") + file;
    return QStringLiteral("Mpeg-2 File with 800x600.") + file;
}

void TfrmExport::ShowSummary() {
    labSumAlbumName->setText(Album ? Album->Name : QString());
    labSumCreator->setText(Album ? Album->Creator : QString());
    labSumPhotoCount->setText(QString::number(Album ? Album->PhotoCount() : 0));
    labSumExportType->setText(ExportTypeText());
    const TTemplet* templet = SelectedTemplet();
    labSumTempletName->setText(templet ? templet->Name : QString());
    QStringList music;
    // Shows file names only; the tooltip lists the full paths, one per line.
    for (const QString& file : Album ? Album->MusicFiles : QStringList())
        music.append(QFileInfo(file).fileName());
    labSumMusic->setText(QStringLiteral("Music: ") +
                         (music.isEmpty() ? QStringLiteral("the templet's") : music.join(QStringLiteral(", "))));
    labSumMusic->setToolTip(Album ? Album->MusicFiles.join(QLatin1Char('\n')) : QString());
    // A movie whose estimate does not fit its disc is said so here, and refused on Export.
    const MovieSettings settings = ExportMovieSettings(*this);
    QString warning;
    // The estimate is checked only when ExportDiscKind gives a non-negative kind; other exports
    // get no warning.
    if (Album && ExportDiscKind(*this) >= 0) {
        const std::int64_t estimate = EstimatedMovieBytes(*Album, settings.preset, settings.tvStandard);
        warning = DiscSizeRefusal(estimate, settings.preset);
    }
    labSumWarning->setText(warning);
    labSumWarning->setVisible(!warning.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Working

void TfrmExport::RunExport() {
    run_->RunExport();
}

void TfrmExport::RunBurn() {
    run_->RunBurn();
}

// Loading the template catalogue counts as busy, as do making and burning.
bool TfrmExport::Busy() const {
    return loading_ || run_->Making() || run_->Burning();
}

// While a movie is being made, the user is asked whether to abort and the window stays; any other
// busy state keeps the window silently.
void TfrmExport::closeEvent(QCloseEvent* event) {
    if (run_->Making()) {
        // The conversion runs below this call: the window stays, the user may stop it.
        event->ignore();
        run_->AskAbort(true);
        return;
    }
    if (Busy()) {
        event->ignore(); // a recording or the catalogue search ends first
        return;
    }
    // QDialog's closeEvent calls reject and ignores the close if the dialog is still shown, so the
    // unkept-movie question in reject also covers closing.
    QDialog::closeEvent(event);
}

// Same order as closeEvent, plus the unkept-movie question.
void TfrmExport::reject() {
    // Escape and the title bar go through the same question as closing.
    if (run_->Making()) {
        run_->AskAbort(true);
        return;
    }
    if (Busy())
        return;
    // Escape, the title bar and Cancel never leave a made movie behind unasked.
    if (!MayLeaveMovie())
        return;
    QDialog::reject();
}
