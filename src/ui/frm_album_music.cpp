// The album dialog's music list: the album's own soundtrack, files in playing order, each
// shown with its length. Only files that FFmpeg decodes are taken.
#include "model/album.h"
#include "platform/mcl/music_feed.h"
#include "ui/artwork.h"
#include "ui/frm_album.h"
#include "ui/frm_enquire.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

namespace {

// "3:07", or "1:02:03" from an hour on; "?" when the file does not say.
QString LengthText(double seconds) {
    // Zero, negative and NaN lengths all fail this test, since any comparison with NaN is false;
    // they show as "?".
    if (!(seconds > 0))
        return QStringLiteral("?");
    // Rounded to whole seconds before splitting: 3725.4 gives 3725, so h 1, m 2, s 5 and
    // "1:02:05"; 186.6 rounds to 187, giving "3:07".
    const long long total = std::llround(seconds);
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    // Minutes are zero-padded only when hours stand before them.
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

// One line of the list: the file's name and length; the full path is kept with it.
QListWidgetItem* MusicItem(const QString& file, const QString& length) {
    QString name = QFileInfo(file).fileName();
    // A line break in a file name would break the line of the list.
    name.replace(QLatin1Char('\n'), QChar(0x21B5));
    auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(name, length));
    // The full path is kept in UserRole, and GetMusicFiles and btnMusicAddClick read it from
    // there; the visible text holds only the name.
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
    return item;
}

} // namespace

void TfrmAlbum::BuildMusicList() {
    auto* label = new QLabel(QStringLiteral("Music:"), this);
    lstMusic = new QListWidget(this);
    lstMusic->setObjectName(QStringLiteral("lstMusic"));
    lstMusic->setGeometry(116, 330, 244, 100);
    label->adjustSize();
    // Right-aligns the label so it ends 10 pixels left of the list, which starts at x 116.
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
    // Buttons are stacked from the list's top, 24 high and 26 apart: tops at 330, 356, 382 and
    // 408.
    int top = 330;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(368, top, 84, 24);
        connect(*b.button, &QPushButton::clicked, this, b.click);
        top += 26;
    }
    // Any change of the current row, including the ones the buttons make, re-evaluates which
    // buttons are enabled.
    connect(lstMusic, &QListWidget::currentRowChanged, this, [this] { UpdateMusicButtons(); });
    UpdateMusicButtons();
}

QStringList TfrmAlbum::GetMusicFiles() const {
    QStringList files;
    for (int i = 0; i < lstMusic->count(); ++i)
        files.append(lstMusic->item(i)->data(Qt::UserRole).toString());
    return files;
}

// Replaces the whole list, probing each file for its length.
void TfrmAlbum::ShowMusic(const QStringList& files) {
    lstMusic->clear();
    for (const QString& file : files) {
        double seconds = 0;
        QString why;
        // A file that broke since it was added stays listed: the export then plays the
        // template's music in its place and says so.
        const QString length =
            MusicFeed::Probe(file, &seconds, &why) ? LengthText(seconds) : QStringLiteral("cannot be played");
        lstMusic->addItem(MusicItem(file, length));
    }
    UpdateMusicButtons();
}

bool TfrmAlbum::AddMusicFile(const QString& file) {
    double seconds = 0;
    QString why;
    // A file that cannot be probed is reported and not listed; the false answer tells the caller.
    if (!MusicFeed::Probe(file, &seconds, &why)) {
        ShowEnquire(QStringLiteral("The music file \"%1\" cannot be played and is not added: %2").arg(file, why),
                    1, EnquireIconError);
        return false;
    }
    lstMusic->addItem(MusicItem(file, LengthText(seconds)));
    // The new file becomes current, so Remove, Up and Down act on it next.
    lstMusic->setCurrentRow(lstMusic->count() - 1);
    UpdateMusicButtons();
    return true;
}

void TfrmAlbum::btnMusicAddClick() {
    // The file dialog opens in the folder of the last listed file, or the home folder when the
    // list is empty.
    const int last = lstMusic->count() - 1;
    const QString folder =
        last >= 0 ? QFileInfo(lstMusic->item(last)->data(Qt::UserRole).toString()).absolutePath() : QDir::homePath();
    // When AskMusicFiles is set, it chooses the files in place of the dialog.
    const QStringList files =
        AskMusicFiles ? AskMusicFiles(folder)
                      : QFileDialog::getOpenFileNames(
                            this, QStringLiteral("Add Music"), folder,
                            QStringLiteral("Sound Files (*.mp3 *.ogg *.oga *.opus *.flac *.wav *.m4a *.aac "
                                           "*.MP3 *.OGG *.OGA *.OPUS *.FLAC *.WAV *.M4A *.AAC);;All Files (*)"));
    // Each file is added on its own, so one that fails is reported and the others are still added.
    for (const QString& file : files)
        AddMusicFile(file);
}

void TfrmAlbum::btnMusicRemoveClick() {
    const int row = lstMusic->currentRow();
    if (row < 0)
        return;
    delete lstMusic->takeItem(row);
    // The same row stays current, or the new last row when the last one was removed; emptying the
    // list gives -1 and no current row.
    lstMusic->setCurrentRow(std::min(row, lstMusic->count() - 1));
    UpdateMusicButtons();
}

void TfrmAlbum::btnMusicUpClick() {
    MoveMusic(-1);
}

void TfrmAlbum::btnMusicDownClick() {
    MoveMusic(1);
}

// Moves the current file by one place; a move past either end, or with no current row, does
// nothing. Row 2 with by -1 is taken out and inserted again at 1.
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

// Up needs a row above and Down a row below, so with a single file only Remove is enabled.
void TfrmAlbum::UpdateMusicButtons() {
    const int row = lstMusic->currentRow();
    btnMusicRemove->setEnabled(row >= 0);
    btnMusicUp->setEnabled(row > 0);
    btnMusicDown->setEnabled(row >= 0 && row + 1 < lstMusic->count());
}
