// Usage: bench_wizard [--shots <folder>] [--photos N] [--templets <folder>]
// Drives the export wizard on an album of generated 1600x1200 photos with the bundled
// template: to a VCD, through the real encoder, then onto a simulated CD writer.
// Prints the time from pressing Export to the first frame counted, and the longest gap
// between two ticks of a 2 ms timer during the movie and during the burn.
#include "app/options.h"
#include "model/album.h"
#include "simulated_burner.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/main_window/main_dialogs.h"
#include "common/stall_meter.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Notes the moment a widget is first painted.
class FirstPaint : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 at = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast to QLabel holds because the filter is installed only on labOutInfCurrent. A
        // paint of the still-empty label is skipped, so at is set only by the first paint that
        // shows a frame count while the clock runs. It holds nanoseconds from pressing Export, and
        // stays -1 if no such paint comes.
        if (event->type() == QEvent::Paint && at < 0 && clock && clock->isValid() &&
            !static_cast<QLabel*>(watched)->text().isEmpty())
            at = clock->nsecsElapsed();
        // Returning false lets the paint still reach the label, so watching does not change what
        // is shown.
        return false;
    }
};

// Every dialog the wizard could open gets a cancel or empty answer at once, so no modal window
// waits for a user during the run.
class NoDialogs : public TMainDialogs {
public:
    std::optional<TAlbumFields> EditAlbum(TAlbum*) override { return std::nullopt; }
    std::optional<QStringList> ChoosePhotos(const QString&) override { return std::nullopt; }
    std::optional<TPhotoFields> EditPhoto(const TPhotoFields&) override { return std::nullopt; }
    bool AdjustPicture(const QString&) override { return false; }
    void EditOptions(TOptions&) override {}
    QString OpenAlbumFile(const QString&) override { return {}; }
    QString SaveAlbumFile(const QString&, const QString&) override { return {}; }
    void ExportAlbum(TAlbum&, TOptions&, const QString&, const QString&, const QString&) override {}
};

// Screenshots go in this folder, which ends in '/'; when it is empty, Shot does nothing. Shots are
// numbered in the order taken: page0 becomes 01-page0.png, and page1 becomes 02-page1.png.
QString shots;
int shotNumber = 0;
void Shot(QWidget* window, const char* name) {
    if (shots.isEmpty())
        return;
    // Pending events are handled first, so the page just switched to is painted before the grab.
    QApplication::processEvents();
    const QString base = shots + QStringLiteral("%1-%2").arg(++shotNumber, 2, 10, QLatin1Char('0')).arg(name);
    // The grab takes the widget alone; the import command below takes the whole root window.
    window->grab().save(base + QStringLiteral(".png"));
    // The whole screen as the X server shows it, window frame and all.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 base + QStringLiteral("-screen.png")});
}

void Press(QAbstractButton* button) {
    // Processing events after the click lets the wizard switch and repaint its page before the
    // next step reads or grabs it.
    button->click();
    QApplication::processEvents();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int photos = 12;
    QString templets = QStringLiteral(PICTAVO_BENCH_TEMPLETS);
    // Arguments are read as key and value pairs. A trailing key without a value is ignored, and
    // unknown keys are skipped. A --photos value that is not a number, or is below 1, becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString key = QString::fromLocal8Bit(argv[i]), value = QString::fromLocal8Bit(argv[i + 1]);
        if (key == QLatin1String("--shots"))
            shots = QDir::cleanPath(value) + QLatin1Char('/');
        else if (key == QLatin1String("--photos"))
            photos = std::max(1, value.toInt());
        else if (key == QLatin1String("--templets"))
            templets = value;
    }
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    QFile skin(QStringLiteral(PICTAVO_BENCH_SKIN));
    // The skin is applied only when its file opens; otherwise the default style stays.
    if (skin.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(skin.readAll()));

    // The settings file and the Temp and Output folders live in this temporary folder, which goes
    // away when dir is destroyed at the end of main.
    QTemporaryDir dir;
    TOptions::SetStoreFile(dir.filePath(QStringLiteral("Pictavo.conf")));
    TOptions options;
    for (const char* name : {"Temp", "Output"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(name)));
    options.TempletPath = QDir::cleanPath(templets) + QLatin1Char('/');
    options.TempPath = dir.filePath(QStringLiteral("Temp/"));
    options.OutputPath = dir.filePath(QStringLiteral("Output/"));

    TAlbum album(QStringLiteral("Holiday at the Lake"), QStringLiteral("Ann"), 0, 0);
    album.Description = QStringLiteral("Two weeks by the water, with the whole family.");
    album.Date = 45500;
    // The photos differ by a 40 degree hue step and an ellipse moved 50 px right each time. For
    // example, photo 3 runs from hue 120 to 240, with the ellipse centred at 650,400.
    for (int i = 0; i < photos; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QLinearGradient g(0, 0, 1600, 1200);
        g.setColorAt(0, QColor::fromHsv((i * 40) % 360, 160, 220));
        g.setColorAt(1, QColor::fromHsv((i * 40 + 120) % 360, 200, 90));
        QPainter p(&image);
        p.fillRect(image.rect(), g);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(500 + i * 50, 400), 200, 150);
        p.end();
        const QString file = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        image.save(file, "JPG", 90);
        album.AddPhoto(file);
    }

    NoDialogs dialogs;
    TfrmEnquire enquire;
    TfrmExport wizard(&dialogs, &options);
    // The album and the three folders are set on the wizard before FormShow is called.
    wizard.Album = &album;
    wizard.OutputFolder = options.OutputPath;
    wizard.TempletFolder = options.TempletPath;
    wizard.TempFolder = options.TempPath;
    wizard.FormShow();
    wizard.show();
    QApplication::processEvents();

    // Every page; the file page and the disc page both.
    Shot(&wizard, "page0");
    Press(wizard.btnStep0Next);
    Shot(&wizard, "page1");
    Press(wizard.btnStep1Next);
    Shot(&wizard, "page2");
    // MPEG is chosen first only to reach and shoot the file page. Back then returns to page 2,
    // where VCD is chosen to reach the disc page.
    wizard.rdbMPEG->setChecked(true);
    Press(wizard.btnSetp2Next);
    Shot(&wizard, "page3-file");
    Press(wizard.btnMpegFileBack);
    wizard.rdbVCD->setChecked(true);
    Press(wizard.btnSetp2Next);
    Shot(&wizard, "page3-disc");
    Press(wizard.btnStep3DVDNext);
    Shot(&wizard, "page4");
    Press(wizard.btnSetp4Next);
    Shot(&wizard, "page5");

    // The simulated drive is installed before Export is pressed, because that press also looks for
    // a writer. Its 200 progress steps set how finely the burn reports progress.
    starburn::SimulatedSetup setup;
    starburn::SimulatedDrive drive;
    drive.product = "Simulated CD Writer";
    drive.mediaFlags = {true, true, true, true, false, true, true, true, false, false};
    drive.progressSteps = 200;
    setup.drives = {drive};
    starburn::UseSimulatedBackend(setup);

    // The three OK answers are given in turn to the messages the export raises; answers.asked
    // keeps each message for printing at the end.
    EnquireScript answers{AnswerOK, AnswerOK, AnswerOK};
    bool makingShot = false;
    QTimer during;
    during.setInterval(20);
    // Every 20 ms this checks the frame counter, and takes a single shot once it passes 300;
    // makingShot keeps it to one.
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!makingShot && wizard.labOutInfCurrent->text().toInt() > 300) {
            makingShot = true;
            Shot(&wizard, "export-making");
        }
    });
    FirstPaint first;
    QElapsedTimer clock;
    first.clock = &clock;
    wizard.labOutInfCurrent->installEventFilter(&first);
    StallMeter meter;
    // The meter records this text when its longest stall ends, so the report shows the wizard's
    // status and frame at that moment.
    meter.Where = [&] {
        return wizard.labStatus->text() + QStringLiteral(" | ") + wizard.labS->text() +
               QStringLiteral(" | frame ") + wizard.labOutInfCurrent->text();
    };
    meter.Start();
    during.start();
    clock.start();
    // The click returns only when the export is over, so exportSeconds covers the whole movie and
    // the writer search.
    wizard.btnExport->click(); // makes the movie and finds the burner
    const double exportSeconds = clock.nsecsElapsed() / 1e9;
    const double stallExport = meter.LongestMs();
    const double stallExportEnd = meter.LongestEndMs();
    const QString stallExportWhere = meter.WhereText();
    during.stop();
    Shot(&wizard, "export-choose-burner");
    // If the button does not read Burn, no writer was offered and nothing can be burned, so the
    // run ends with 1.
    if (wizard.btnDone->text() != QLatin1String("Burn")) {
        std::fprintf(stderr, "no burner was offered (%s)\n", qPrintable(wizard.btnDone->text()));
        return 1;
    }

    bool burningShot = false;
    // A second handler on the same timer takes one shot once the burn progress bar passes 40.
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!burningShot && wizard.pgbS->value() > 40) {
            burningShot = true;
            Shot(&wizard, "export-burning");
        }
    });
    during.start();
    // Restarting the meter keeps the burn's stall figures apart from the export's.
    meter.Start();
    clock.restart();
    wizard.btnDone->click();
    const double burnSeconds = clock.nsecsElapsed() / 1e9;
    const double stallBurn = meter.LongestMs();
    const double stallBurnEnd = meter.LongestEndMs();
    const QString stallBurnWhere = meter.WhereText();
    meter.Stop();
    during.stop();
    Shot(&wizard, "export-done");

    std::printf("album: %d photos of 1600x1200, VCD, template folder %s\n", photos, qPrintable(templets));
    // -1 is printed when the frame label was never painted with text.
    std::printf("Export pressed to first frame counted: %.1f ms\n", first.at >= 0 ? first.at / 1e6 : -1.0);
    std::printf(
        "movie made and burner found in %.2f s; longest event-loop stall %.1f ms (ending at %.0f ms)   "
        "[goal <= 100 ms]\n",
        exportSeconds, stallExport, stallExportEnd);
    std::printf(
        "burn onto the simulated drive in %.2f s; longest event-loop stall %.1f ms (ending at %.0f ms)   "
        "[goal <= 100 ms]\n",
        burnSeconds, stallBurn, stallBurnEnd);
    std::printf("longest stalls ended at: export [%s], burn [%s]\n", qPrintable(stallExportWhere),
                qPrintable(stallBurnWhere));
    for (const auto& q : answers.asked)
        std::printf("message: %s\n", qPrintable(q.message));
    return 0;
}
