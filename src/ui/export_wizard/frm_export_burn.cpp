// Finding the burners after the movie is made, and burning the disc.
#include "app/options.h"
#include "app/paths.h"
#include "burn/burn_devices.h"
#include "burn/disc_image.h"
#include "export/output_format.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "platform/mcl/mcl_encoder.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/ports/queued_ports.h"
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <thread>
#include <utility>
#include <vector>

namespace {
const char* const kDiscNames[3] = {"VCD", "SVCD", "DVD"};

// The movie's preset for a disc kind (0 VCD, 1 SVCD, 2 DVD).
int DiscPreset(int kind) {
    const OutputFormat* disc = FormatForBurnKind(kind);
    return disc ? disc->preset : MclPresetVcd;
}

// The burner the library's notifications reach, for as long as this lives.
class ActiveBurner {
public:
    ActiveBurner() { ActiveBurnDevices = &devices; }
    ~ActiveBurner() { ActiveBurnDevices = nullptr; }
    ActiveBurner(const ActiveBurner&) = delete;
    ActiveBurner& operator=(const ActiveBurner&) = delete;
    TBurnDevices devices;
};
} // namespace

bool TExportRun::OnBurnerThread(const std::function<bool(TBurnDevices&)>& work, bool withTotal, QString* failure) {
    TQueuedPorts queued;
    // Set here, before the thread starts: the library's notifications find the burner
    // through it on whichever thread the procedure runs.
    ActiveBurner burner;
    TBurnDevices& devices = burner.devices;
    devices.StatusLabel = queued.Label(f_.labS);
    devices.StepBar = queued.Bar(f_.pgbS);
    devices.TotalBar = withTotal ? queued.Bar(f_.pgbM) : nullptr;
    bool result = false;
    std::atomic<bool> done{false};
    QEventLoop wait;
    // The window asks whether the procedure has ended; nothing of Qt's crosses threads.
    QTimer ended;
    ended.setInterval(10);
    QObject::connect(&ended, &QTimer::timeout, &wait, [&] {
        if (done.load())
            wait.quit();
    });
    ended.start();
    std::thread worker([&] {
        result = work(devices);
        done.store(true);
    });
    wait.exec();
    worker.join();
    queued.Flush();
    if (failure)
        *failure = devices.LastError;
    return result;
}

void TExportRun::Probe(int kind, const QString& outputFile) {
    // The movie is made: its disc image can be saved whatever the probe finds.
    f_.ImageKind = kind;
    f_.ImageMovie = outputFile;
    f_.labDeviceProbe->setText(QStringLiteral("Probing burn devices on your computer..."));
    f_.cmbDevicesList->clear();
    f_.cmbDevicesList->setEnabled(false);
    f_.DeviceIndexMap.clear();
    f_.grpMpegInformation->hide();
    f_.labNoWriter->hide();
    f_.btnKeepDvdFolder->hide();
    f_.labDeviceProbe->show();
    f_.cmbDevicesList->show();
    f_.grpBurnInformation->show();
    // Until it is burned or kept, closing the window asks first.
    f_.UnkeptMovie = outputFile;
    burning_ = true; // the probe reaches the drives: the window waits for it
    // The writers of the disc's kind, by name and index, found on the burner's thread.
    std::vector<std::pair<QString, int>> writers;
    OnBurnerThread(
        [&](TBurnDevices& devices) {
            devices.FindDevices();
            TBurnDeviceArray list;
            const bool listed = kind == 2 ? devices.GetDVDBurnDevicesList(&list) : devices.GetCDBurnDevicesList(&list);
            if (listed)
                for (const TBurnDevice* device : list)
                    writers.emplace_back(device->Name, device->Index);
            return listed;
        },
        false);
    f_.labDeviceProbe->setText(QStringLiteral("Please selcet a burn devices."));
    for (const auto& [name, index] : writers) {
        f_.cmbDevicesList->addItem(name);
        f_.DeviceIndexMap.push_back(index);
    }
    if (f_.cmbDevicesList->count() > 0)
        f_.cmbDevicesList->setCurrentIndex(0);
    f_.cmbDevicesList->setEnabled(true);
    burning_ = false;

    if (f_.cmbDevicesList->currentIndex() < 0) {
        // The probe's last status and bars would stand still as if it went on: say what
        // was found, where the movie is, and what can be done with it without a writer.
        // The empty device choice gives its place to that.
        const QString where = QDir::toNativeSeparators(outputFile);
        const QString noWriter =
            kind == 2 ? QStringLiteral("No DVD writer was found. The movie is in %1. \"Save Disc Image...\" "
                                       "keeps the disc as a file; \"Keep DVD Folder...\" keeps the folder a "
                                       "DVD is burned from.")
                            .arg(where)
                      : QStringLiteral("No CD writer was found. The movie is in %1. \"Save Disc Image...\" "
                                       "keeps the disc as a file.")
                            .arg(where);
        f_.labNoWriter->setText(noWriter);
        f_.labNoWriter->setToolTip(where);
        f_.labDeviceProbe->hide();
        f_.cmbDevicesList->hide();
        f_.labNoWriter->show();
        f_.btnKeepDvdFolder->setVisible(kind == 2);
        f_.btnKeepDvdFolder->setEnabled(kind == 2);
        f_.labS->setText(QStringLiteral("No burn device was found."));
        f_.pgbS->setValue(f_.pgbS->maximum());
        f_.pgbM->setValue(f_.pgbM->maximum());
        ShowEnquire(QStringLiteral("Can not find the burn device."), 1, EnquireIconError);
        SetDone(QStringLiteral("Done"), 1);
        f_.labDescription->setText(QString::fromLatin1(TfrmExport::NoWriterDescription));
    } else {
        f_.BurnKind = static_cast<std::uint8_t>(kind);
        f_.BurnFile = outputFile;
        SetDone(QStringLiteral("Burn"), 2);
        f_.labDescription->setText(QString::fromLatin1(TfrmExport::ReadyToBurnDescription));
    }
    f_.btnDone->setEnabled(true);
    f_.btnSaveImage->setEnabled(true);
}

void TExportRun::SaveImage() {
    if (f_.ImageKind < 0 || f_.ImageKind > 2 || f_.ImageMovie.isEmpty() || burning_)
        return;
    const bool dvd = f_.ImageKind == 2;
    const QString proposed = FileNameOf(f_.Album ? f_.Album->Name : QString()) +
                             (dvd ? QStringLiteral(".iso") : QStringLiteral(".cue"));
    const QString chosen =
        f_.AskImageFile ? f_.AskImageFile(f_.OutputFolder, proposed)
                        : QFileDialog::getSaveFileName(&f_, QStringLiteral("Save Disc Image"),
                                                       JoinPath(f_.OutputFolder, proposed),
                                                       dvd ? QStringLiteral("ISO Images (*.iso)")
                                                           : QStringLiteral("CUE/BIN Images (*.cue *.bin)"));
    if (chosen.isEmpty())
        return;
    const QString workFolder = f_.options_ ? f_.options_->TempPath : f_.TempFolder;
    // Nothing is written where the image cannot be whole: its folder needs the image, and
    // a DVD's work folder the DVD-Video folder it is made from. A target that is no place
    // for an image at all is refused by the image's own check, naming it.
    const QStringList files = DiscImageFiles(f_.ImageKind, chosen);
    if (!files.isEmpty() && CheckDiscImageTarget(f_.ImageKind, chosen).isEmpty()) {
        const int preset = DiscPreset(f_.ImageKind);
        const QString room =
            DiscImageSpaceProblem(QFileInfo(f_.ImageMovie).size(), preset,
                                  QFileInfo(files.first()).absolutePath(), dvd ? workFolder : QString());
        if (!room.isEmpty()) {
            const QString fit = MadeMovieFitText(f_.ImageMovie, preset);
            ShowEnquire(fit.isEmpty() ? room : fit, 1, EnquireIconError);
            return;
        }
    }

    // Nothing that could start another procedure stays enabled meanwhile.
    burning_ = true;
    const bool doneWasEnabled = f_.btnDone->isEnabled();
    const bool choiceWasEnabled = f_.cmbDevicesList->isEnabled();
    const bool folderWasEnabled = f_.btnKeepDvdFolder->isEnabled();
    f_.btnDone->setEnabled(false);
    f_.btnSaveImage->setEnabled(false);
    f_.cmbDevicesList->setEnabled(false);
    f_.btnKeepDvdFolder->setEnabled(false);
    QString failure;
    const bool saved = OnBurnerThread(
        [&](TBurnDevices& devices) { return SaveDiscImage(devices, f_.ImageKind, f_.ImageMovie, workFolder, chosen); },
        true, &failure);
    if (saved) {
        f_.pgbS->setValue(f_.pgbS->maximum());
        f_.pgbM->setValue(f_.pgbM->maximum());
        MovieKept();
        ShowEnquire(QStringLiteral("The album: ") + (f_.Album ? f_.Album->Name : QString()) +
                        QStringLiteral(" has been saved as the disc image ") +
                        DiscImageFiles(f_.ImageKind, QFileInfo(chosen).absoluteFilePath())
                            .join(QStringLiteral(" and ")) +
                        QLatin1Char('.'),
                    0, EnquireIconInformation);
    } else {
        // A movie too big for the disc is what the user must hear of, not the disc tool's words.
        const QString fit = MadeMovieFitText(f_.ImageMovie, DiscPreset(f_.ImageKind));
        ShowEnquire(fit.isEmpty() ? failure : fit, 1, EnquireIconError);
    }
    f_.btnDone->setEnabled(doneWasEnabled);
    f_.cmbDevicesList->setEnabled(choiceWasEnabled);
    f_.btnKeepDvdFolder->setEnabled(folderWasEnabled);
    f_.btnSaveImage->setEnabled(true);
    burning_ = false;
}

void TExportRun::MovieKept() {
    f_.UnkeptMovie.clear();
    // Without a writer the page asked to keep the movie; now it is kept.
    if (f_.labDescription->text() == QString::fromLatin1(TfrmExport::NoWriterDescription))
        Finished(false);
}

void TExportRun::KeepDvdFolder() {
    if (f_.ImageKind != 2 || f_.ImageMovie.isEmpty() || burning_)
        return;
    const QString proposed = FileNameOf(f_.Album ? f_.Album->Name : QString()) + QStringLiteral(" DVD");
    const QString chosen =
        f_.AskDvdFolder
            ? f_.AskDvdFolder(f_.OutputFolder, proposed)
            : QFileDialog::getSaveFileName(&f_, QStringLiteral("Keep DVD Folder"),
                                           JoinPath(f_.OutputFolder, proposed), QString(), nullptr,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;

    burning_ = true;
    const bool doneWasEnabled = f_.btnDone->isEnabled();
    f_.btnDone->setEnabled(false);
    f_.btnSaveImage->setEnabled(false);
    f_.btnKeepDvdFolder->setEnabled(false);
    const QString folder = QFileInfo(chosen).absoluteFilePath();
    QString failure;
    const bool kept = OnBurnerThread(
        [&](TBurnDevices& devices) { return SaveDvdFolder(devices, f_.ImageMovie, folder); }, true, &failure);
    if (kept) {
        f_.pgbS->setValue(f_.pgbS->maximum());
        f_.pgbM->setValue(f_.pgbM->maximum());
        MovieKept();
        ShowEnquire(QStringLiteral("The album: ") + (f_.Album ? f_.Album->Name : QString()) +
                        QStringLiteral(" has been kept as the DVD folder ") +
                        QDir::toNativeSeparators(folder) + QLatin1Char('.'),
                    0, EnquireIconInformation);
    } else {
        ShowEnquire(failure, 1, EnquireIconError);
    }
    f_.btnDone->setEnabled(doneWasEnabled);
    f_.btnSaveImage->setEnabled(true);
    f_.btnKeepDvdFolder->setEnabled(true);
    burning_ = false;
}

void TExportRun::RunBurn() {
    const int entry = f_.cmbDevicesList->currentIndex();
    if (entry < 0 || entry >= int(f_.DeviceIndexMap.size()))
        return;
    burning_ = true;
    f_.btnDone->setEnabled(false);
    f_.cmbDevicesList->setEnabled(false);
    // One procedure at a time: no disc image while a disc is burned.
    f_.btnSaveImage->setEnabled(false);
    f_.labDescription->setText(QString::fromLatin1(TfrmExport::PageDescriptions[6]));
    {
        const int remembered = f_.pgbM->value();
        f_.BurnDeviceIndex = f_.DeviceIndexMap[std::size_t(entry)];
        const QString albumName = f_.Album ? f_.Album->Name : QString();
        const QString disc = QString::fromLatin1(kDiscNames[f_.BurnKind <= 2 ? f_.BurnKind : 0]);
        const QString workFolder = f_.options_ ? f_.options_->TempPath : f_.TempFolder;
        const QString movie = f_.BurnFile;
        const int kind = f_.BurnKind;
        const int deviceIndex = f_.BurnDeviceIndex;
        for (;;) {
            f_.pgbM->setValue(remembered);
            // Each try runs on the burner's thread: the drives are found again (silently:
            // nothing is reported until the burn begins), then the disc is burned.
            const bool burned = OnBurnerThread(
                [&](TBurnDevices& devices) {
                    ILabelPort* status = devices.StatusLabel;
                    IProgressBarPort* step = devices.StepBar;
                    IProgressBarPort* total = devices.TotalBar;
                    devices.StatusLabel = nullptr;
                    devices.StepBar = devices.TotalBar = nullptr;
                    devices.FindDevices();
                    devices.StatusLabel = status;
                    devices.StepBar = step;
                    devices.TotalBar = total;
                    switch (kind) {
                    case 1:
                        return devices.BurnSVCDDiskFromMpegFile(movie, deviceIndex);
                    case 2:
                        return devices.BurnDVDDiskFromMpegFile(movie, workFolder, deviceIndex);
                    default:
                        return devices.BurnVCDDiskFromMpegFile(movie, deviceIndex);
                    }
                },
                true);
            if (burned) {
                MovieKept();
                ShowEnquire(QStringLiteral("The album: ") + albumName +
                                QStringLiteral(" has been exported to a ") + disc + QLatin1Char('.'),
                            0, EnquireIconInformation);
                break;
            }
            if (const QString fit = MadeMovieFitText(f_.BurnFile, DiscPreset(f_.BurnKind)); !fit.isEmpty()) {
                // No blank disc would take it: asking for another is no help.
                ShowEnquire(fit, 1, EnquireIconError);
                break;
            }
            const int answer =
                ShowEnquire(QStringLiteral("Invalid burn device or ") + disc +
                                QStringLiteral(" disc. Please insert a blank ") + disc +
                                QStringLiteral(" disc to ") + disc +
                                QStringLiteral(" burn device and click Yes to try again or click "
                                               "No to abort."),
                            2, EnquireIconQuestion);
            if (answer == AnswerNo) {
                ShowEnquire(QStringLiteral("Burn process has been aborted. The album: ") + albumName +
                                QStringLiteral(" exported to ") + f_.BurnFile,
                            1, EnquireIconError);
                break;
            }
        }
    }
    f_.pgbS->setValue(f_.pgbS->maximum());
    f_.pgbM->setValue(f_.pgbM->maximum());
    SetDone(QStringLiteral("Done"), 1);
    f_.btnDone->setEnabled(true);
    f_.btnSaveImage->setEnabled(true);
    Finished(false);
    burning_ = false;
}
