#include "templet/templets.h"
#include "platform/ui_ports.h"
#include <QDir>

void TTemplets::Search(const QString& templetFolder, const QString& tempFolder,
                       IProgressBarPort* progressBar) {
    items_.clear();
    refused_.clear();
    // The file system's order, hidden files included; the catalogue is not sorted. Only
    // regular files (or links to them): opening a pipe, socket or device of that name as
    // a library would block or read from the device.
    QStringList files;
    const QFileInfoList entries =
        QDir(templetFolder)
            .entryInfoList({QStringLiteral("act_*.so")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (entry.isFile())
            files.append(entry.fileName());
    if (progressBar && !files.isEmpty()) {
        progressBar->SetMin(0);
        progressBar->SetMax(static_cast<int>(files.size()) - 1);
        progressBar->SetPosition(0);
        progressBar->SetVisible(true);
        progressBar->Repaint();
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        auto templet = std::make_unique<TTemplet>(tempFolder);
        if (templet->LoadInfo(templetFolder + files[i]))
            items_.push_back(std::move(templet));
        else
            refused_.append(templet->LastError());
        if (progressBar) {
            progressBar->SetPosition(static_cast<int>(i));
            progressBar->Repaint();
        }
    }
    if (progressBar) {
        progressBar->SetVisible(false);
        progressBar->Repaint();
    }
}

TTemplet* TTemplets::Items(int index) const {
    return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}
