// Recovery copies of the albums with unsaved changes: kept up to date on a timer while
// the program runs, removed as albums are saved, deleted or discarded, and offered back
// at the next start when the program ended without removing them.
#include "model/album.h"
#include "model/album_recovery.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/status_bar.h"
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int TfrmMain::RecoveryIntervalMs = 30000;
int TfrmMain::RecoveryFirstCopyMs = 2000;

namespace {
quintptr KeyOf(const TAlbum* album) {
    return reinterpret_cast<quintptr>(album);
}
} // namespace

void TfrmMain::StartRecovery() {
    Recovery = std::make_unique<TAlbumRecovery>();
    OfferRecovery();
    Recovery->RemoveEndedLocks();
    // At most one round of copies per interval; a round writes only what changed.
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setInterval(RecoveryIntervalMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &TfrmMain::KeepRecoveryCopies);
    recoveryTimer_->start();
    // Work that has no copy yet gets its first one soon after it changed, rather than at
    // the end of the interval: a crash in the first minute of editing loses nothing either.
    recoverySoon_ = new QTimer(this);
    recoverySoon_->setSingleShot(true);
    recoverySoon_->setInterval(RecoveryFirstCopyMs);
    connect(recoverySoon_, &QTimer::timeout, this, &TfrmMain::KeepRecoveryCopies);
}

void TfrmMain::RecoveryChangeSeen() {
    // Changes that come while the first copy is due are gathered into it.
    if (!Recovery || !WorkList || !recoverySoon_ || recoverySoon_->isActive())
        return;
    for (const auto& album : WorkList->Albums) {
        if (album->IsModified() && !Recovery->Holds(KeyOf(album.get()))) {
            recoverySoon_->start();
            return;
        }
    }
}

void TfrmMain::KeepRecoveryCopies() {
    if (!Recovery || !WorkList)
        return;
    std::vector<quintptr> live;
    for (const auto& album : WorkList->Albums) {
        if (!album->IsModified())
            continue;
        live.push_back(KeyOf(album.get()));
        QString error;
        if (!Recovery->Keep(*album, KeyOf(album.get()), &error) && !recoveryFailed_) {
            // Said once: the work goes on, only without its safety net.
            recoveryFailed_ = true;
            std::fprintf(stderr, "pictavo: %s\n", qPrintable(error));
        }
    }
    Recovery->DropAllBut(live);
}

void TfrmMain::SettleRecoveryCopies() {
    if (!Recovery || !WorkList)
        return;
    std::vector<quintptr> live;
    for (const auto& album : WorkList->Albums)
        if (album->IsModified())
            live.push_back(KeyOf(album.get()));
    Recovery->DropAllBut(live);
}

void TfrmMain::DropRecoveryCopies() {
    if (recoveryTimer_)
        recoveryTimer_->stop();
    if (recoverySoon_)
        recoverySoon_->stop();
    if (Recovery)
        Recovery->DropAll();
}

void TfrmMain::OfferRecovery() {
    const std::vector<TAlbumRecovery::Orphan> orphans = Recovery->Orphans();
    if (orphans.empty())
        return;
    QString message = QStringLiteral("Pictavo was closed without saving these albums. Restore them?");
    for (const auto& orphan : orphans)
        message += QStringLiteral("\r\n") + orphan.albumName +
                   (orphan.albumFile.isEmpty() ? QStringLiteral(" (never saved)")
                                               : QStringLiteral(" (") + orphan.albumFile + QLatin1Char(')'));
    // Enter restores; only an explicit Discard deletes. Closing the question keeps the
    // copies as they are, to be offered again at the next start.
    const int answer = ShowEnquire(message,
                                   {{AnswerYes, QStringLiteral("Restore")},
                                    {AnswerCancel, QStringLiteral("Keep for Later")},
                                    {AnswerNo, QStringLiteral("Discard")}},
                                   EnquireIconQuestion, AnswerYes);
    if (answer == AnswerNo) {
        Recovery->Delete(orphans);
        return;
    }
    if (answer != AnswerYes)
        return;
    QStringList names;
    for (const auto& orphan : orphans) {
        const int index = WorkList->AddAlbum(QString(), QString(), 0, QString());
        TAlbum* album = WorkList->GetAlbum(index);
        if (!album)
            continue;
        AlbumList->SelectAlbum(index);
        TAlbumRecovery::Restore(orphan.copyFile, *album);
        album->NotifyRefresh();
        names.append(QLatin1Char('"') + album->Name + QLatin1Char('"'));
        if (!album->FileName.isEmpty())
            restoredFiles_.append(SameFileKey(album->FileName));
    }
    // The restored albums are safe in this session's copies before the old ones go.
    KeepRecoveryCopies();
    Recovery->Delete(orphans);
    restoredNote_ = QStringLiteral("Restored albums, not yet saved: ") + names.join(QStringLiteral(", ")) +
                    QLatin1Char('.');
}

QString TfrmMain::SameFileKey(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool TfrmMain::RestoredFromCopy(const QString& fileName) const {
    return restoredFiles_.contains(SameFileKey(fileName));
}

void TfrmMain::ShowRestoredNote() {
    if (!restoredNote_.isEmpty() && StatusBar)
        StatusBar->ShowNote(restoredNote_);
}
