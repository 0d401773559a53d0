// The album dialog's music list: the album's own soundtrack, files in playing order, each
// shown with its length. Only files that FFmpeg decodes are taken.
#include "model/album.h"
#include "platform/mcl/music_feed.h"
#include "ui/widgets/artwork.h"
#include "ui/dialogs/frm_album.h"
#include "ui/widgets/frm_enquire.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThreadPool>
#include <cmath>
#include <mutex>

namespace {

// "3:07", or "1:02:03" from an hour on; "?" when the file does not say.
QString LengthText(double seconds) {
    if (!(seconds > 0))
        return QStringLiteral("?");
    const long long total = std::llround(seconds);
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

// The text of a line of the list: the file's name and length.
QString MusicLine(const QString& file, const QString& length) {
    QString name = QFileInfo(file).fileName();
    // A line break in a file name would break the line of the list.
    name.replace(QLatin1Char('\n'), QChar(0x21B5));
    return QStringLiteral("%1 (%2)").arg(name, length);
}

// The length shown while it is being read.
const QString kReading = QString(QChar(0x2026));
// Items keep their full path as user data, and, while their length is being read, the
// number of that read.
constexpr int kReadRole = Qt::UserRole + 1;

// One line of the list, its length still to be read; the full path is kept with it.
QListWidgetItem* MusicItem(const QString& file) {
    auto* item = new QListWidgetItem(MusicLine(file, kReading));
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
    return item;
}

// Music lengths are read by a few threads of their own, so that a file on a slow disc or
// share never holds up the thumbnails' threads nor the window. The pool goes with the
// application, waiting for reads still under way.
QThreadPool& MusicReaders() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

} // namespace

struct TfrmAlbum::MusicReads {
    std::mutex mutex;
    TfrmAlbum* dialog = nullptr; // null once the dialog is going
};

void TfrmAlbum::BuildMusicList() {
    auto* label = new QLabel(QStringLiteral("Music:"), this);
    lstMusic = new QListWidget(this);
    lstMusic->setObjectName(QStringLiteral("lstMusic"));
    lstMusic->setGeometry(116, 330, 244, 100);
    label->adjustSize();
    label->move(116 - label->width() - 10, 330);
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (TfrmAlbum::*click)();
    } buttons[] = {
        {&btnMusicAdd, "btnMusicAdd", "Add...", &TfrmAlbum::btnMusicAddClick},
        {&btnMusicRemove, "btnMusicRemove", "Remove", &TfrmAlbum::btnMusicRemoveClick},
        {&btnMusicUp, "btnMusicUp", "Up", &TfrmAlbum::btnMusicUpClick},
        {&btnMusicDown, "btnMusicDown", "Down", &TfrmAlbum::btnMusicDownClick},
    };
    int top = 330;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(368, top, 84, 24);
        connect(*b.button, &QPushButton::clicked, this, b.click);
        top += 26;
    }
    connect(lstMusic, &QListWidget::currentRowChanged, this, [this] { UpdateMusicButtons(); });
    UpdateMusicButtons();
}

QStringList TfrmAlbum::GetMusicFiles() const {
    QStringList files;
    for (int i = 0; i < lstMusic->count(); ++i)
        files.append(lstMusic->item(i)->data(Qt::UserRole).toString());
    return files;
}

void TfrmAlbum::ShowMusic(const QStringList& files) {
    lstMusic->clear();
    for (const QString& file : files) {
        QListWidgetItem* item = MusicItem(file);
        lstMusic->addItem(item);
        // A file that broke since it was added stays listed: the export then plays the
        // template's music in its place and says so.
        ReadMusicLength(item, false);
    }
    UpdateMusicButtons();
}

void TfrmAlbum::AddMusicFile(const QString& file) {
    QListWidgetItem* item = MusicItem(file);
    lstMusic->addItem(item);
    lstMusic->setCurrentRow(lstMusic->count() - 1);
    UpdateMusicButtons();
    ReadMusicLength(item, true);
}

bool TfrmAlbum::ReadingMusic() const {
    for (int i = 0; i < lstMusic->count(); ++i)
        if (lstMusic->item(i)->data(kReadRole).isValid())
            return true;
    return false;
}

void TfrmAlbum::ReadMusicLength(QListWidgetItem* item, bool refuse) {
    if (!musicReads_) {
        musicReads_ = std::make_shared<MusicReads>();
        musicReads_->dialog = this;
    }
    const quint64 read = ++lastMusicRead_;
    item->setData(kReadRole, read);
    const QString file = item->data(Qt::UserRole).toString();
    MusicReaders().start([reads = musicReads_, read, file, refuse] {
        double seconds = 0;
        QString why;
        const bool played = MusicFeed::Probe(file, &seconds, &why);
        // Held while posting, so the dialog cannot go in between; once it has gone, the
        // result is dropped.
        const std::lock_guard<std::mutex> hold(reads->mutex);
        if (TfrmAlbum* dialog = reads->dialog)
            QMetaObject::invokeMethod(
                dialog,
                [dialog, read, played, seconds, why, refuse] {
                    dialog->MusicLengthRead(read, played, seconds, why, refuse);
                },
                Qt::QueuedConnection);
    });
}

void TfrmAlbum::StopMusicReads() {
    if (!musicReads_)
        return;
    const std::lock_guard<std::mutex> hold(musicReads_->mutex);
    musicReads_->dialog = nullptr;
}

void TfrmAlbum::MusicLengthRead(quint64 read, bool played, double seconds, const QString& why, bool refuse) {
    // The line may have been removed, or the list shown anew, meanwhile.
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < lstMusic->count() && !item; ++i)
        if (lstMusic->item(i)->data(kReadRole).toULongLong() == read)
            item = lstMusic->item(i);
    if (!item)
        return;
    item->setData(kReadRole, QVariant());
    const QString file = item->data(Qt::UserRole).toString();
    if (played) {
        item->setText(MusicLine(file, LengthText(seconds)));
        return;
    }
    if (!refuse) {
        item->setText(MusicLine(file, QStringLiteral("cannot be played")));
        return;
    }
    const int row = lstMusic->row(item);
    const bool wasCurrent = row == lstMusic->currentRow();
    delete lstMusic->takeItem(row);
    if (wasCurrent)
        lstMusic->setCurrentRow(std::min(row, lstMusic->count() - 1));
    UpdateMusicButtons();
    if (isVisible())
        ShowEnquire(
            QStringLiteral("The music file \"%1\" cannot be played and is not added: %2").arg(file, why), 1,
            EnquireIconError);
}

void TfrmAlbum::btnMusicAddClick() {
    const int last = lstMusic->count() - 1;
    const QString folder = last >= 0
                               ? QFileInfo(lstMusic->item(last)->data(Qt::UserRole).toString()).absolutePath()
                               : QDir::homePath();
    const QStringList files =
        AskMusicFiles
            ? AskMusicFiles(folder)
            : QFileDialog::getOpenFileNames(
                  this, QStringLiteral("Add Music"), folder,
                  QStringLiteral("Sound Files (*.mp3 *.ogg *.oga *.opus *.flac *.wav *.m4a *.aac "
                                 "*.MP3 *.OGG *.OGA *.OPUS *.FLAC *.WAV *.M4A *.AAC);;All Files (*)"));
    for (const QString& file : files)
        AddMusicFile(file);
}

void TfrmAlbum::btnMusicRemoveClick() {
    const int row = lstMusic->currentRow();
    if (row < 0)
        return;
    delete lstMusic->takeItem(row);
    lstMusic->setCurrentRow(std::min(row, lstMusic->count() - 1));
    UpdateMusicButtons();
}

void TfrmAlbum::btnMusicUpClick() {
    MoveMusic(-1);
}

void TfrmAlbum::btnMusicDownClick() {
    MoveMusic(1);
}

void TfrmAlbum::MoveMusic(int by) {
    const int row = lstMusic->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lstMusic->count())
        return;
    QListWidgetItem* item = lstMusic->takeItem(row);
    lstMusic->insertItem(to, item);
    lstMusic->setCurrentRow(to);
    UpdateMusicButtons();
}

void TfrmAlbum::UpdateMusicButtons() {
    const int row = lstMusic->currentRow();
    btnMusicRemove->setEnabled(row >= 0);
    btnMusicUp->setEnabled(row > 0);
    btnMusicDown->setEnabled(row >= 0 && row + 1 < lstMusic->count());
}
